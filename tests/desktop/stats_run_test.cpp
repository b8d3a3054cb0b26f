#include <gtest/gtest.h>

#include <set>

#include "desktop_run.h"
#include "engine/core/director.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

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
        EXPECT_FALSE(stats[i].isMember("cpuBytes") || stats[i].isMember("gpuBytes"))
            << "where the copies live depends on the renderer, which a replay does not have";
        EXPECT_GT(stats[i]["draws"].asInt(), 0) << "the frame's draw list, without a renderer";
    }
    const Json::Value& onDemand = stats.back();
    EXPECT_EQ(onDemand["layer"], "SCBalloon");
    EXPECT_GT(onDemand["textures"].asInt(), 0);
    EXPECT_GT(onDemand["bytes"].asInt64(), 0);
}

// The textures the running scene's nodes draw with.
void collectTextures(const engine::Node& node, std::set<const engine::Texture*>& out) {
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
        if (sprite->texture()) out.insert(sprite->texture());
    if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node))
        if (particles->texture()) out.insert(particles->texture());
    for (const auto& child : node.children()) collectTextures(*child, out);
}

// After each of these the textures alive are those of the scene on the stage: the scene before it
// and the loader between them have taken theirs with them.
TEST_F(DesktopRun, TheStatsBytesAreThoseOfTheRunningScenesTexturesAlone) {
    struct Visit {
        const char* script;
        const char* layer;
    };
    constexpr Visit kVisits[] = {
        {"wait 2\n", "VTMainScene"},
        {"wait 2\nopen-scene 9\nwait 3\n", "SCBalloon"},
        {"wait 2\nopen-scene 9\nwait 3\nopen-scene 11\nwait 3\n", "MainSence"},
        {"wait 2\nopen-scene 10\nwait 3\nopen-scene 6\nwait 3\n", "SCStore"},
    };
    for (const Visit& visit : kVisits) {
        SCOPED_TRACE(visit.script);
        std::vector<desktop::ScriptCommand> commands;
        desktop::ScriptError error;
        ASSERT_TRUE(desktop::parseScript(std::string(visit.script) + "stats\n", commands, error));
        std::ostringstream log;
        std::set<const engine::Texture*> drawn;
        std::size_t bytes = 0;
        {
            desktop::Session session(options(), &log);
            ASSERT_EQ(desktop::ScriptRunner(session, scratch.path(), nullptr).run(commands),
                      desktop::kExitOk);
            ASSERT_EQ(desktop::runningLayerClass(), visit.layer);
            collectTextures(*engine::Director::shared().runningScene(), drawn);
            for (const engine::Texture* texture : drawn) bytes += texture->pixels().size();
        }
        std::vector<Json::Value> stats = ofType(desktoptest::parseLines(log.str()), "stats");
        ASSERT_FALSE(stats.empty());
        EXPECT_EQ(stats.back()["textures"].asUInt64(), drawn.size());
        EXPECT_EQ(stats.back()["bytes"].asUInt64(), bytes);
    }
}

}  // namespace
