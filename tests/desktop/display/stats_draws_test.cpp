// The draw calls a headless stats line reports are those the GL renderer makes when it draws every
// frame, as a window does.
#include <gtest/gtest.h>

#include "desktop/desktop_run.h"
#include "engine/core/director.h"
#include "engine/render/gl/offscreen_renderer.h"

namespace {

using desktoptest::DesktopRun;
using desktoptest::ofType;

// Home, the goal page, the merry-go-round (a sheet drawn in two calls around another texture's
// quads), the balloon stand; a stats line after the first frame of each and at each `stats`.
constexpr const char* kRoute =
    "wait 2\n"
    "tap-node 11\n"
    "wait 1\n"
    "expect-scene GoalSence\n"
    "stats\n"
    "open-scene 2\n"
    "wait 2\n"
    "expect-scene SKTrojan\n"
    "stats\n"
    "open-scene 9\n"
    "wait 3\n"
    "expect-scene SCBalloon\n"
    "stats\n";

class StatsDraws : public DesktopRun {
protected:
    // The stats lines of the route, drawn by `renderer` (null: headless).
    std::vector<Json::Value> statsOf(engine::FrameRenderer* renderer) {
        std::vector<desktop::ScriptCommand> commands;
        desktop::ScriptError error;
        EXPECT_TRUE(desktop::parseScript(kRoute, commands, error)) << error.text();
        std::ostringstream log;
        {
            desktop::Session session(options(), &log);
            engine::Director::shared().setRenderer(renderer);
            EXPECT_EQ(desktop::ScriptRunner(session, scratch.path(), nullptr).run(commands),
                      desktop::kExitOk);
            engine::Director::shared().setRenderer(nullptr);
        }
        return ofType(desktoptest::parseLines(log.str()), "stats");
    }
};

TEST_F(StatsDraws, HeadlessStatsCountTheCallsTheRendererMakes) {
    auto offscreen = engine::OffscreenRenderer::create(320, 192);
    if (!offscreen) GTEST_SKIP() << "no OpenGL ES context on this machine";
    const std::vector<Json::Value> headless = statsOf(nullptr);
    const std::vector<Json::Value> drawn = statsOf(&offscreen->renderer());
    ASSERT_EQ(headless.size(), drawn.size());
    ASSERT_GE(headless.size(), 6u);
    for (std::size_t i = 0; i < headless.size(); ++i) {
        SCOPED_TRACE(headless[i]["layer"].asString() + " at frame " + headless[i]["frame"].asString());
        EXPECT_EQ(headless[i]["layer"], drawn[i]["layer"]);
        ASSERT_TRUE(headless[i].isMember("draws"));
        EXPECT_GT(headless[i]["draws"].asInt(), 0);
        EXPECT_EQ(headless[i]["draws"], drawn[i]["draws"]);
    }
}

}  // namespace
