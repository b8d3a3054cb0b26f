#include <gtest/gtest.h>

#include "desktop_run.h"

namespace {

using desktoptest::DesktopRun;
using desktoptest::inOrder;
using desktoptest::ofType;

// Home, the unit page through its loader, the back key's dialog (cancelled by the host), the
// parents' hotspot to the goal page and home again; then the unit page once more and its
// follow-read biscuit.
constexpr const char* kUnitPage =
    "wait 1.5\n"
    "open-scene 13\n"
    "wait 1.5\n"
    "expect-scene UnitSence\n"
    "back\n"
    "wait 1\n"
    "expect-scene UnitSence\n"
    "tap-node 2\n"
    "wait 0.3\n"
    "expect-scene GoalSence\n"
    "back\n"
    "frames 2\n"
    "expect-scene VTMainScene\n"
    "open-scene 13\n"
    "wait 1.5\n"
    "expect-scene UnitSence\n"
    "tap 390 156\n"
    "wait 1.5\n"
    "expect-scene SKFollowReadMenu\n";

TEST_F(DesktopRun, TheUnitPageFromItsLoaderToTheGoalPageAndToFollowRead) {
    Result run = play(kUnitPage);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(inOrder(run.events, {{"scene", "layer", "SKLoading"},
                                     {"audio", "file", "unittitle.wav"},
                                     {"scene", "layer", "UnitSence"},
                                     {"host", "method", "sendMSG_ColoseAPPDialog"},
                                     {"entry", "method", "nativeCancleCloseApp"},
                                     {"audio", "file", "pubclick.mp3"},
                                     {"scene", "layer", "GoalSence"},
                                     {"scene", "layer", "VTMainScene"},
                                     {"scene", "layer", "UnitSence"},
                                     {"audio", "file", "pubBtnClickAudio.mp3"},
                                     {"scene", "layer", "SKFollowReadMenu"}}));
    // Two visits, each a begun and an ended page view.
    std::vector<int> views;
    for (const Json::Value& e : ofType(run.events, "host"))
        if (e["method"] == "sendMSG_UmengAnalytics") views.push_back(e["args"][1].asInt());
    EXPECT_EQ(views, (std::vector<int>{1, 2, 1, 2}));
    for (const Json::Value& e : ofType(run.events, "missing"))
        ADD_FAILURE() << "missing " << e["kind"].asString() << " " << e["name"].asString();
}

}  // namespace
