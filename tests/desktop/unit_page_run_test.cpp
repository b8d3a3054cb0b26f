#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_run.h"

namespace {

using desktoptest::DesktopRun;
using desktoptest::inOrder;
using desktoptest::ofType;

// Home and the unit page through its loader.
constexpr const char* kOpening =
    "wait 1.5\n"
    "open-scene 13\n"
    "wait 2\n"
    "expect-scene UnitSence\n";

// The built-in banner (the feed has not answered) tapped on its picture: the grown-up gate opens.
constexpr const char* kToTheGate =
    "tap 950 550\n"
    "wait 0.5\n";

// After the gate's answer: the back key's dialog, cancelled by the host; the parents' hotspot to the
// goal page and home again; then the unit page once more (no banner this time) and its follow-read
// biscuit.
constexpr const char* kUnitPage =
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

// The gate's numbers come from the seed: a first run up to the gate reads them, the second answers.
TEST_F(DesktopRun, TheUnitPageFromItsLoaderThroughTheGateToTheGoalPageAndToFollowRead) {
    const std::string toTheGate = std::string(kOpening) + kToTheGate;
    std::string answer = desktoptest::gateAnswer(play(toTheGate).events);
    ASSERT_NE(answer, "");
    Result run = play(toTheGate + answer + kUnitPage);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(inOrder(run.events, {{"scene", "layer", "SKLoading"},
                                     {"audio", "file", "unittitle.wav"},
                                     {"scene", "layer", "UnitSence"},
                                     {"log", "text", "show local file"},
                                     {"log", "text", "VTGrownUpGate: closed, passed"},
                                     {"host", "method", "sendMSG_downApp"},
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
    int downloads = 0, shows = 0;
    for (const Json::Value& e : run.events) {
        downloads += e["method"] == "sendMSG_downApp";
        shows += e["text"] == "show local file";
    }
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(shows, 1) << "one banner a run";
    for (const Json::Value& e : ofType(run.events, "missing"))
        ADD_FAILURE() << "missing " << e["kind"].asString() << " " << e["name"].asString();
}

TEST_F(DesktopRun, OfflineTheUnitPageShowsNoBanner) {
    desktop::SessionOptions offline = options();
    offline.offline = true;
    Result run = play(std::string(kOpening) + "wait 2\nexpect-scene UnitSence\n", offline);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    bool askedOnline = false;
    for (const Json::Value& e : ofType(run.events, "host")) askedOnline |= e["method"] == "isNetWork";
    EXPECT_TRUE(askedOnline);
    for (const Json::Value& e : ofType(run.events, "log")) EXPECT_NE(e["text"], "show local file");
    EXPECT_TRUE(ofType(run.events, "missing").empty());
}

}  // namespace
