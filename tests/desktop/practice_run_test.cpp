#include <gtest/gtest.h>

#include <string>

#include "desktop_run.h"

namespace {

using desktoptest::countAudio;
using desktoptest::DesktopRun;
using desktoptest::inOrder;
using desktoptest::ofType;

// Home, the practice quiz through the loader, and all 24 questions: each time the three cards of
// the tray are dragged to the slot in turn, top to bottom. Wrong ones come back; the right one stays
// and locks the tray, so the drags after it pick nothing; the next question comes 2 s after the right
// drop, within the wait. Then the celebration, the unit page (its banner closed), and from its third
// biscuit a new quiz.
std::string practiceScript() {
    std::string script =
        "wait 2\n"
        "tap-node 107\n"
        "frames 2\n"
        "expect-scene SKLoading\n"
        "wait 1.5\n"
        "expect-scene SKPractice\n";
    for (int question = 0; question < 24; ++question)
        script +=
            "drag 157 640 752 339 0.3\n"
            "frames 1\n"
            "drag 157 358 752 339 0.3\n"
            "frames 1\n"
            "drag 157 128 752 339 0.3\n"
            "frames 1\n"
            "wait 2.1\n";
    script +=
        "expect-scene SKWinLayer\n"
        "wait 3.6\n"
        "expect-scene UnitSence\n"
        "wait 1.5\n"
        "tap 1100 704\n"  // the banner over the biscuits closed
        "wait 0.6\n"
        "tap 610 156\n"  // the third biscuit: the quiz again
        "frames 2\n"
        "expect-scene SKLoading\n"
        "wait 1.5\n"
        "expect-scene SKPractice\n";
    return script;
}

TEST_F(DesktopRun, HomeThePracticeQuizAllTwentyFourAnsweredTheWinTheUnitPageAndItsThirdBiscuit) {
    Result run = play(practiceScript());
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(inOrder(run.events, {{"scene", "layer", "VTMainScene"},
                                     {"log", "text", "clicked tag:107 ,"},
                                     {"scene", "layer", "SKLoading"},
                                     {"audio", "file", "s88backgroundmusic.mp3"},
                                     {"scene", "layer", "SKPractice"},
                                     {"audio", "file", "s88right.mp3"},
                                     {"audio", "file", "s88wrong.wav"},
                                     {"audio", "file", "tgfgameWin.mp3"},  // as the celebration is built
                                     {"scene", "layer", "SKWinLayer"},
                                     {"scene", "layer", "UnitSence"},
                                     {"scene", "layer", "SKLoading"},
                                     {"scene", "layer", "SKPractice"}}));
    EXPECT_EQ(countAudio(run.events, "playEffect", "s88right.mp3"), 24);
    EXPECT_GT(countAudio(run.events, "playEffect", "s88wrong.wav"), 0);
    for (const Json::Value& e : ofType(run.events, "missing"))
        ADD_FAILURE() << "missing " << e["kind"].asString() << " " << e["name"].asString();
}

}  // namespace
