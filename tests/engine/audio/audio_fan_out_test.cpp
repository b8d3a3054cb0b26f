/*
 * Checks that a fan-out over two recording backends passes packaged sounds to both sides but keeps
 * sounds missing from the resources on the recording side, counted through the stage's list of
 * missing assets.
 */
#include "engine/audio/audio_fan_out.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_audio_backend.h"
#include "engine/base/log.h"
#include "engine/core/headless_stage.h"

namespace {

using Files = std::vector<std::string>;

// A run's audio: every call reaches both sides, and a sound the package lacks is reported once
// a call, by the recording side, while the heard side never hears of it.
TEST(AudioFanOut, AnAbsentSoundIsRecordedAndReportedOnceAndNeverReachesTheHeardBackend) {
    // Log output is switched for the whole process, so it is turned on again at the end; the
    // checks in between are EXPECT ones, which do not leave the test early.
    engine::setLogToStderr(false);
    engine::HeadlessStage::Options options;
    options.resourceRoot = MERRIVALE_SOURCE_DIR "/Resources";
    engine::HeadlessStage stage(options);
    auto heard = std::make_shared<engine::RecordingAudioBackend>();
    auto recorded = std::make_shared<engine::RecordingAudioBackend>();
    engine::AudioFanOut both(heard, recorded);

    both.preloadEffect("absent.mp3");
    EXPECT_EQ(both.playEffect("absent.mp3"), 0u);
    both.preloadMusic("absentbg.mp3");
    both.playMusic("absentbg.mp3", true);
    EXPECT_EQ(stage.missing(),
              (Files{"sound:absent.mp3", "sound:absent.mp3", "sound:absentbg.mp3", "sound:absentbg.mp3"}));
    // Absent sounds still leave their events on the recorded side, one for each of the four calls.
    EXPECT_EQ(recorded->events().size(), 4u);
    EXPECT_TRUE(heard->events().empty());

    both.preloadEffect("pubclick.mp3");
    EXPECT_NE(both.playEffect("pubclick.mp3"), 0u);
    both.playMusic("s82backgroundmusic.mp3", true);
    both.stopMusic(true);
    EXPECT_EQ(stage.missing().size(), 4u) << "packaged sounds are no missing asset";
    // The first four recorded events belong to the absent sounds, so the comparison starts behind
    // them.
    EXPECT_EQ(heard->events(),
              (std::vector<engine::AudioEvent>(recorded->events().begin() + 4, recorded->events().end())))
        << "the heard side gets every call of a packaged sound";
    engine::setLogToStderr(true);
}

}  // namespace
