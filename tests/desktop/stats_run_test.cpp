#include <gtest/gtest.h>

#include "desktop_run.h"

namespace {

using desktoptest::DesktopRun;
using desktoptest::ofType;

// Start-up to the home scene, then straight to the balloon stand and on to the park map.
constexpr const char* kHomeToBalloonStand =
    "wait 2\n"
    "expect-scene VTMainScene\n"
    "open-scene 9\n"
    "wait 3\n"
    "expect-scene SCBalloon\n"
    "stats\n";

TEST_F(DesktopRun, EveryNewSceneAndTheStatsLineReportTheTexturesAlive) {
    Result run = play(kHomeToBalloonStand);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    std::vector<Json::Value> scenes = ofType(run.events, "scene");
    std::vector<Json::Value> stats = ofType(run.events, "stats");
    // One line after the first frame of each scene, one for the script's line.
    ASSERT_EQ(stats.size(), scenes.size() + 1);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(scenes[i]["layer"].asString());
        EXPECT_EQ(stats[i]["layer"], scenes[i]["layer"]);
        // The scene line is stamped during the frame that switches, the stats line after it.
        EXPECT_GE(stats[i]["frame"].asInt(), scenes[i]["frame"].asInt());
        EXPECT_LE(stats[i]["frame"].asInt(), scenes[i]["frame"].asInt() + 1);
        EXPECT_EQ(stats[i]["bytes"].asInt64(),
                  stats[i]["cpuBytes"].asInt64() + stats[i]["gpuBytes"].asInt64());
        EXPECT_EQ(stats[i]["gpuBytes"], 0) << "nothing is uploaded without a renderer";
        EXPECT_FALSE(stats[i].isMember("draws")) << "no frame is drawn without a renderer";
    }
    const Json::Value& onDemand = stats.back();
    EXPECT_EQ(onDemand["layer"], "SCBalloon");
    EXPECT_GT(onDemand["textures"].asInt(), 0);
    EXPECT_GT(onDemand["bytes"].asInt64(), 0);
}

}  // namespace
