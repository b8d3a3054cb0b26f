#include <gtest/gtest.h>

#include <string>

#include "desktop_run.h"

namespace {

using desktoptest::DesktopRun;
using desktoptest::inOrder;
using desktoptest::ofType;

// Home, then the test game from its button. The child taps along the row where the gifts hang,
// one place after another every 0.45 s, so some first tries are wrong, some questions are lost
// and some won. The taps stop during the celebration after the twelfth question; the unit page
// follows, its banner is closed and its fourth biscuit opens the test game again.
std::string testGameScript() {
    std::string script =
        "wait 2\n"
        "tap-node 106\n"
        "wait 1.5\n"
        "expect-scene SCTest\n";
    constexpr int kPlaces[] = {150, 500, 900, 400, 780, 220, 650};
    constexpr int kTaps = 143;
    for (int i = 0; i < kTaps; ++i) script += "tap " + std::to_string(kPlaces[i % 7]) + " 440\nwait 0.45\n";
    script +=
        "expect-scene SKWinLayer\n"
        "wait 3\n"
        "expect-scene UnitSence\n"
        "wait 1.5\n"
        "tap 1100 704\n"  // the banner over the biscuits closed
        "wait 0.6\n"
        "tap 822 156\n"
        "wait 1.5\n"
        "expect-scene SCTest\n";
    return script;
}

TEST_F(DesktopRun, TwelveQuestionsOfTheTestGameThenTheCelebrationTheUnitPageAndTheGameAgain) {
    Result run = play(testGameScript());
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(inOrder(run.events, {{"audio", "file", "s65backgroundmusic.mp3"},  // as the fade begins
                                     {"scene", "layer", "SCTest"},
                                     {"audio", "file", "s65carddown.mp3"},
                                     {"audio", "file", "s65wrong.mp3"},
                                     {"audio", "file", "s65right.mp3"},
                                     {"audio", "file", "s65lionsad.wav"},
                                     {"audio", "file", "tgfgameWin.mp3"},  // as the celebration is built
                                     {"scene", "layer", "SKWinLayer"},
                                     {"scene", "layer", "UnitSence"},
                                     {"audio", "file", "pubBtnClickAudio.mp3"},
                                     {"scene", "layer", "SKLoading"},
                                     {"scene", "layer", "SCTest"}}));
    // Twelve questions, each closed once by a right answer or a second wrong one.
    int rights = 0, seconds = 0, questions = 0, wins = 0;
    bool inFirstGame = false;
    for (const Json::Value& e : run.events) {
        if (e["type"] == "scene") {
            inFirstGame = e["layer"] == "SCTest" && wins == 0;
            wins += e["layer"] == "SKWinLayer";
        }
        if (!inFirstGame || e["op"] != "playEffect") continue;
        rights += e["file"] == "s65right.mp3";
        seconds += e["file"] == "s65lionsad.wav";
        questions += e["file"] == "s65cardseekvoice.wav";
    }
    EXPECT_EQ(questions, 12);
    EXPECT_EQ(rights + seconds, 12);
    EXPECT_GT(rights, 0);
    EXPECT_GT(seconds, 0);
    for (const Json::Value& e : ofType(run.events, "missing"))
        ADD_FAILURE() << "missing " << e["kind"].asString() << " " << e["name"].asString();
}

}  // namespace
