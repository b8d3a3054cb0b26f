/*
 * Plays a scripted visit to the flashcards and judges it by what the event log recorded: the sound
 * effects in order, the scenes entered and the resources not found. The effects serve as the trace
 * of the visit, since each letter placed, page turned and language switched is heard.
 */
#include <gtest/gtest.h>

#include "desktop_run.h"

namespace {

using desktoptest::DesktopRun;
using desktoptest::ofType;

// The flashcards from the home scene: the first card spelt letter by letter (each letter onto the slot of
// its own place, the two L's crossed over), the next card, the toggle to Chinese, and the back key home.
constexpr const char* kFlashcards =
    "wait 1.5\n"
    "expect-scene VTMainScene\n"
    "tap-node 104\n"
    "wait 1.5\n"
    "expect-scene SCFlashCard\n"
    "wait 2.6\n"
    "drag-node 101 @51 0.3\n"
    "wait 0.6\n"
    "drag-node 102 @52 0.3\n"
    "wait 0.6\n"
    "drag-node 104 @53 0.3\n"
    "wait 0.6\n"
    "drag-node 103 @54 0.3\n"
    "wait 0.6\n"
    "drag-node 105 @55 0.3\n"
    "wait 0.6\n"
    "drag-node 106 @56 0.3\n"
    "wait 0.6\n"
    "drag-node 107 @57 0.3\n"
    "wait 1.5\n"
    "tap-node 12\n"
    "wait 2.6\n"
    "tap-node 21\n"
    "wait 1\n"
    "back\n"
    "wait 1\n"
    "expect-scene VTMainScene\n";

TEST_F(DesktopRun, TheFlashcardsSpellTheFirstCardTurnThePageSwitchToChineseAndGoHome) {
    Result run = play(kFlashcards);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    std::vector<std::string> played;
    for (const Json::Value& e : ofType(run.events, "audio"))
        if (e["op"] == "playEffect") played.push_back(e["file"].asString());
    // The click and the first card's opening take three sounds. The seven letters of "balloon"
    // follow, each with its own sound and then fcwordRight.wav, which makes 14, and the whole word
    // is heard once more. The next card and the switch to Chinese give the last six, 24 in all.
    const std::vector<std::string> expected = {
        "pubBtnClickAudio.mp3", "pubballoon.wav", "FcSankai.mp3",       "b.mp3",
        "fcwordRight.wav",      "a.mp3",          "fcwordRight.wav",    "l.mp3",
        "fcwordRight.wav",      "l.mp3",          "fcwordRight.wav",    "o.mp3",
        "fcwordRight.wav",      "o.mp3",          "fcwordRight.wav",    "n.mp3",
        "fcwordRight.wav",      "pubballoon.wav", "fcBtnMusic.mp3",     "pubbumpercars.wav",
        "FcSankai.mp3",         "fcBtnMusic.mp3", "pubbumpercarsC.mp3", "pubbumpercarsC.mp3"};
    // The comparison below skips one sound and reads 24, so at least 25 must be there for its
    // iterators to stay in range. Later sounds are allowed.
    ASSERT_GE(played.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(played.begin() + 1, played.begin() + 1 + expected.size()), expected)
        << "after the home scene's own sound";
    std::vector<std::string> scenes;
    for (const Json::Value& e : ofType(run.events, "scene")) scenes.push_back(e["layer"].asString());
    // The loader stands between home and the flashcards on the way in only; the back key leads
    // straight home.
    EXPECT_EQ(scenes, (std::vector<std::string>{"VTMainScene", "SKLoading", "SCFlashCard", "VTMainScene"}));
    EXPECT_TRUE(ofType(run.events, "missing").empty());
}

}  // namespace
