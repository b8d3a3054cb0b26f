#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "desktop_run.h"
#include "voice/wav_file.h"

namespace {

using desktoptest::DesktopRun;
using desktoptest::inOrder;
using desktoptest::ofType;

// Home, the follow-read menu, three words with the lion, back to the menu, one word with the cat,
// and home again, the automatic host playing each voice for its length and recording for 3 s. Each
// back key comes while the companion waits for the child: the only time it is taken.
constexpr const char* kFollowRead =
    "wait 2\n"
    "tap-node 105\n"
    "wait 1.5\n"
    "expect-scene SKFollowReadMenu\n"
    "tap-node 10\n"
    "frames 2\n"
    "expect-scene SKFollowRead\n"
    "wait 9\n"  // the introduction, word 1 and its recording
    "tap-node 505\n"
    "wait 7\n"
    "tap-node 505\n"
    "wait 7\n"
    "back\n"
    "frames 2\n"
    "expect-scene SKFollowReadMenu\n"
    "tap-node 20\n"
    "frames 2\n"
    "expect-scene SKFollowRead\n"
    "wait 9\n"
    "back\n"
    "frames 2\n"
    "expect-scene SKFollowReadMenu\n"
    "back\n"
    "frames 2\n"
    "expect-scene VTMainScene\n";

int count(const std::vector<Json::Value>& events, const char* type, const char* method) {
    int n = 0;
    for (const Json::Value& e : ofType(events, type)) n += e["method"] == method;
    return n;
}

TEST_F(DesktopRun, TheLionReadsThreeWordsAndTheCatOneAndTheChildGoesHome) {
    Result run = play(kFollowRead);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(inOrder(run.events, {{"audio", "file", "titlefollowme.mp3"},
                                     {"scene", "layer", "SKFollowReadMenu"},
                                     {"host", "method", "playVoice"},
                                     {"scene", "layer", "SKFollowRead"},
                                     {"entry", "method", "audioPlayerDidFinishPlaying"},
                                     {"host", "method", "foceExit"},
                                     {"host", "method", "playVoice"},
                                     {"entry", "method", "audioPlayerDidFinishPlaying"},
                                     {"host", "method", "startRecord"},
                                     {"audio", "op", "pauseMusic"},
                                     {"entry", "method", "audioRecorderDidFinishRecording"},
                                     {"audio", "op", "resumeMusic"},
                                     {"audio", "file", "t10page.mp3"},
                                     {"scene", "layer", "SKFollowReadMenu"},
                                     {"scene", "layer", "SKFollowRead"},
                                     {"host", "method", "startRecord"},
                                     {"scene", "layer", "SKFollowReadMenu"},
                                     {"scene", "layer", "VTMainScene"}}));
    // Two introductions and four words, each recorded to its end.
    EXPECT_EQ(count(run.events, "host", "playVoice"), 6);
    EXPECT_EQ(count(run.events, "host", "startRecord"), 4);
    EXPECT_EQ(count(run.events, "entry", "audioRecorderDidFinishRecording"), 4);
    for (const Json::Value& e : ofType(run.events, "missing"))
        ADD_FAILURE() << "missing " << e["name"].asString();

    // The last voice played is the cat's word, a whole WAV file.
    const std::string voice = scratch.file("tempoutputwavfile.wav");
    ASSERT_TRUE(std::filesystem::exists(voice));
    WavInFile changed(voice);
    EXPECT_EQ(changed.getNumBits(), 16u);
    std::int16_t block[4096];
    unsigned samples = 0;
    while (!changed.eof()) samples += unsigned(changed.read(block, 4096));
    EXPECT_GT(samples, changed.getSampleRate() / 4) << "a spoken word, not an empty file";
}

}  // namespace
