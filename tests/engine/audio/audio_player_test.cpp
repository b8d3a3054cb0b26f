/*
 * Drives the shared AudioPlayer into a RecordingAudioBackend and checks both the calls that arrive
 * and the state the recorder keeps from them. The player hands each call to the backend installed
 * at that moment; the recorder notes it as an event and tracks which sounds are loaded, which
 * effects play and what the music is doing. Sounds that cannot be found are reported through a
 * hook into missing_. Player, file lookup and hook are shared by the whole process, so set-up
 * installs this test's versions and tear-down takes them away again.
 */
#include "engine/audio/audio_player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/audio/recording_audio_backend.h"
#include "voice/voice_test_support.h"

namespace engine {
namespace {

using MusicState = RecordingAudioBackend::MusicState;
using Files = std::vector<std::string>;

// The sounds the tests play, packaged in a scratch resources folder (their bytes do not matter).
constexpr const char* kPackaged[] = {
    "pubclick.mp3", "a.mp3",    "bg.mp3",    "once.mp3",  "s86fly.mp3",
    "keep.mp3",     "drop.mp3", "s82bg.mp3", "s83bg.mp3", "s86youareflying.mp3"};

// Each test plays through the shared player into a fresh recording backend, with every missing
// asset noted as "kind:name".
class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The files are written before any call is made, since a sound that cannot be found is
        // reported missing and does not play.
        for (const char* name : kPackaged) std::ofstream(resources_.file(name)) << "sound";
        FileUtils::shared().setResourceRoot(resources_.path());
        setMissingAssetHook([this](const char* kind, const std::string& name) {
            missing_.push_back(std::string(kind) + ":" + name);
        });
        AudioPlayer::shared().setBackend(recorder_);
    }
    // The hook captures this fixture, so it must be gone before the fixture is destroyed. Setting
    // a null backend makes the player let go of this test's recorder.
    void TearDown() override {
        AudioPlayer::shared().setBackend(nullptr);
        setMissingAssetHook(nullptr);
        FileUtils::shared().reset();
    }

    AudioPlayer& player() { return AudioPlayer::shared(); }

    // Holds the log lines of the test, so that the lines logged for absent sounds can be counted.
    voicetest::LogCapture log_;
    voicetest::TempDir resources_;
    std::shared_ptr<RecordingAudioBackend> recorder_ = std::make_shared<RecordingAudioBackend>();
    std::vector<std::string> missing_;
};

TEST_F(AudioPlayerTest, DefaultBackendRecordsAndReplacingItRedirectsTheCalls) {
    player().setBackend(nullptr);
    // The cast succeeds only if a null backend makes the player install a recorder by itself.
    // Holding it here keeps the old recorder alive after it is replaced, so its events can still
    // be read.
    auto first = std::dynamic_pointer_cast<RecordingAudioBackend>(player().backend());
    ASSERT_NE(first, nullptr);
    player().playEffect("pubclick.mp3");

    // A reset installs a new, empty recorder; the old one keeps only what it got.
    player().setBackend(nullptr);
    auto second = std::dynamic_pointer_cast<RecordingAudioBackend>(player().backend());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // This sound is not among the packaged ones, yet the call must still reach the new recorder.
    player().playEffect("s84wrong.mp3");

    EXPECT_EQ(first->events(), (std::vector<AudioEvent>{{"playEffect", "pubclick.mp3"}}));
    EXPECT_EQ(second->events(), (std::vector<AudioEvent>{{"playEffect", "s84wrong.mp3"}}));
}

TEST_F(AudioPlayerTest, EveryCallIsRecordedUnderItsOpNameAndSeenByTheObserver) {
    std::vector<AudioEvent> observed;
    // The observer sees each event as it is recorded, so its list must match events() in content
    // and in order.
    recorder_->setObserver([&](const AudioEvent& event) { observed.push_back(event); });

    player().preloadEffect("a.mp3");
    player().playEffect("a.mp3");
    player().unloadEffect("a.mp3");
    player().stopAllEffects();
    player().preloadMusic("bg.mp3");
    player().playMusic("bg.mp3", true);
    player().playMusic("once.mp3", false);
    player().pauseMusic();
    player().resumeMusic();
    player().stopMusic(true);
    player().stopMusic();

    // The third field is the loop flag and the fourth the release flag of stopMusic; both are
    // false when left out. So playMusic("once.mp3", false) equals an event with two fields, and
    // stopMusic() equals stopMusic(false).
    const std::vector<AudioEvent> expected = {
        {"preloadEffect", "a.mp3"},
        {"playEffect", "a.mp3"},
        {"unloadEffect", "a.mp3"},
        {"stopAllEffects", ""},
        {"preloadMusic", "bg.mp3"},
        {"playMusic", "bg.mp3", true},
        {"playMusic", "once.mp3"},
        {"pauseMusic", ""},
        {"resumeMusic", ""},
        {"stopMusic", "", false, true},
        {"stopMusic", "", false, false},
    };
    EXPECT_EQ(recorder_->events(), expected);
    EXPECT_EQ(observed, expected);
}

TEST_F(AudioPlayerTest, EffectsLoadWhenPlayedAndOverlap) {
    // Nothing is preloaded here: playing must load the file itself. Each play gets its own id,
    // even when the same file is played twice.
    unsigned fly = player().playEffect("s86fly.mp3");
    unsigned flying = player().playEffect("s86youareflying.mp3");
    unsigned again = player().playEffect("s86fly.mp3");

    EXPECT_NE(fly, 0u);
    EXPECT_NE(flying, 0u);
    EXPECT_NE(again, 0u);
    EXPECT_NE(fly, flying);
    EXPECT_NE(fly, again);
    EXPECT_TRUE(recorder_->isEffectLoaded("s86fly.mp3"));
    // The list has one entry for each play, in starting order, so s86fly.mp3 appears twice.
    EXPECT_EQ(recorder_->playingEffects(), (Files{"s86fly.mp3", "s86youareflying.mp3", "s86fly.mp3"}));
}

TEST_F(AudioPlayerTest, AnEmptyEffectNamePlaysNothing) {
    // The id 0 means that nothing was started; real plays get other numbers.
    EXPECT_EQ(player().playEffect(""), 0u);
    player().preloadEffect("");

    EXPECT_TRUE(recorder_->playingEffects().empty());
    EXPECT_FALSE(recorder_->isEffectLoaded(""));
    // Both calls are recorded all the same: the empty name stops the playing, not the recording.
    EXPECT_EQ(recorder_->events().size(), 2u);
}

TEST_F(AudioPlayerTest, UnloadingAnEffectDropsOnlyThatEffect) {
    player().preloadEffect("keep.mp3");
    player().playEffect("keep.mp3");
    player().playEffect("drop.mp3");
    // Unloading also ends a play in progress: drop.mp3 leaves both the loaded sounds and the
    // playing list, while keep.mp3 stays in both.
    player().unloadEffect("drop.mp3");

    EXPECT_TRUE(recorder_->isEffectLoaded("keep.mp3"));
    EXPECT_FALSE(recorder_->isEffectLoaded("drop.mp3"));
    EXPECT_EQ(recorder_->playingEffects(), Files{"keep.mp3"});
}

TEST_F(AudioPlayerTest, NewMusicReplacesTheOldAndKeepsItsLoop) {
    player().playMusic("s82bg.mp3", true);
    // There is only one music at a time, so no stop is needed in between. The loop flag comes from
    // the new call, and the true of the first track must not linger.
    player().playMusic("s83bg.mp3", false);

    EXPECT_EQ(recorder_->musicState(), MusicState::Playing);
    EXPECT_EQ(recorder_->music(), "s83bg.mp3");
    EXPECT_FALSE(recorder_->musicLoops());
}

// Going to the background and coming back: the effects are stopped for good, the music is only
// paused and carries on.
TEST_F(AudioPlayerTest, BackgroundStopsEffectsForGoodAndPausesTheMusic) {
    player().playMusic("bg.mp3", true);
    player().playEffect("pubclick.mp3");

    // Stopping the effects must leave the music alone, otherwise there would be nothing left to
    // pause and resume.
    player().stopAllEffects();
    player().pauseMusic();
    EXPECT_EQ(recorder_->musicState(), MusicState::Paused);
    EXPECT_TRUE(recorder_->playingEffects().empty());

    player().resumeMusic();
    EXPECT_EQ(recorder_->musicState(), MusicState::Playing);
    EXPECT_EQ(recorder_->music(), "bg.mp3");
    EXPECT_TRUE(recorder_->musicLoops());
    EXPECT_TRUE(recorder_->playingEffects().empty());
}

TEST_F(AudioPlayerTest, StoppingKeepsOrReleasesTheTrack) {
    // Pairs the flag given to stopMusic with whether the track should still be loaded afterwards:
    // false keeps it, true lets it go.
    struct Case {
        bool releaseData;
        bool stillLoaded;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.releaseData ? "release" : "keep");
        // Both cases use the same recorder, so each one loads and starts the track again and does
        // not depend on what the case before left behind.
        player().preloadMusic("bg.mp3");
        player().playMusic("bg.mp3", true);
        player().stopMusic(c.releaseData);
        EXPECT_EQ(recorder_->musicState(), MusicState::Stopped);
        EXPECT_EQ(recorder_->isMusicLoaded("bg.mp3"), c.stillLoaded);
    }
}

TEST_F(AudioPlayerTest, MusicCallsWithNothingPlayingAreHarmless) {
    // With no music started, none of these calls may move the recorder to Paused or Playing.
    player().stopMusic(true);
    player().pauseMusic();
    player().resumeMusic();
    EXPECT_EQ(recorder_->musicState(), MusicState::Stopped);

    // Resuming music that was stopped does not start it again.
    player().playMusic("bg.mp3", true);
    player().stopMusic();
    player().resumeMusic();
    EXPECT_EQ(recorder_->musicState(), MusicState::Stopped);

    // An empty name leaves the music as it was.
    player().playMusic("bg.mp3", true);
    player().playMusic("", true);
    EXPECT_EQ(recorder_->musicState(), MusicState::Playing);
    EXPECT_EQ(recorder_->music(), "bg.mp3");
}

// A sound the package lacks is still recorded, is reported once per call that names it, and
// plays nothing; an empty name is no error.
TEST_F(AudioPlayerTest, EveryCallOfAnAbsentSoundIsRecordedReportedOnceAndPlaysNothing) {
    EXPECT_EQ(player().playEffect("absent.mp3"), 0u);
    player().preloadEffect("absent.mp3");
    player().preloadMusic("absentbg.mp3");
    player().playMusic("absentbg.mp3", true);
    // Neither this call nor the stop below adds a report, although this one names an absent sound.
    // Only preloading and playing do.
    player().unloadEffect("absent.mp3");
    player().stopMusic(true);
    player().playEffect("");
    player().playMusic("", false);

    // The first four calls give one entry each. Repeated names are not merged, so absent.mp3 is
    // listed for the play and again for the preload.
    EXPECT_EQ(missing_,
              (Files{"sound:absent.mp3", "sound:absent.mp3", "sound:absentbg.mp3", "sound:absentbg.mp3"}));
    // Eight calls: four for absent sounds, the unload, the stop and two with an empty name.
    EXPECT_EQ(recorder_->events().size(), 8u) << "every call is still recorded";
    EXPECT_TRUE(recorder_->playingEffects().empty());
    EXPECT_FALSE(recorder_->isEffectLoaded("absent.mp3"));
    EXPECT_FALSE(recorder_->isMusicLoaded("absentbg.mp3"));
    EXPECT_EQ(recorder_->musicState(), MusicState::Stopped);
    // Each report also writes one log line, so having a hook installed does not silence the log.
    EXPECT_EQ(log_.lines().size(), 4u);

    // A packaged sound beside them is no missing asset.
    missing_.clear();
    player().playMusic("bg.mp3", true);
    EXPECT_NE(player().playEffect("a.mp3"), 0u);
    EXPECT_TRUE(missing_.empty());
    EXPECT_EQ(recorder_->musicState(), MusicState::Playing);
}

}  // namespace
}  // namespace engine
