/*
 * Runs the SDL_mixer backend itself and checks what it plays, keeps loaded, logs and reports as
 * missing. Playing an effect returns an id that is 0 on failure and is later used to ask whether
 * that one play is still going; whether a sound is loaded is tracked apart from whether it plays.
 * Only one backend can hold the audio device, so the fixture opens one for each test and closes it
 * at the end.
 */
#include "engine/audio/sdl/sdl_mixer_audio_backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/base/log.h"

// Where a session bus is reachable (a desktop with DISPLAY set), SDL connects to it, and libdbus
// loses a buffer at exit; that is no leak of this code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes a 16-bit mono PCM WAV file of `seconds` of silence at 8 kHz.
void writeSilentWav(const std::string& path, int seconds) {
    // For 60 seconds this gives 480,000 samples of two bytes, so 960,000 bytes of sound data.
    const std::uint32_t rate = 8000, samples = rate * static_cast<std::uint32_t>(seconds),
                        bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // WAV fields are little-endian. The value is written just as it lies in memory, which relies
    // on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts everything after this field: 36 more header bytes plus the data, so
    // 960,036 for 60 seconds.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // Length of the format block that follows; 16 bytes is the plain PCM form.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, 16,000 here, followed by the bytes per sample frame and the bits per
    // sample. The three must agree with the rate and the mono 16-bit layout.
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    std::vector<char> silence(bytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// A backend on SDL's dummy audio driver, which mixes in real time without a sound card. Sounds
// come from the packaged resources, plus a scratch folder with a long (60 s) silent WAV, so it is
// still playing whenever a test looks, and a file that is no sound at all.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    // The log listener and the hook go in before the backend is created, so that a failure to open
    // the device can be shown with its own log line.
    void SetUp() override {
        setLogToStderr(false);
        listener_ = addLogListener([this](const std::string& line) { logLines.push_back(line); });
        setMissingAssetHook([this](const char* kind, const std::string& name) {
            missing.push_back(std::string(kind) + ":" + name);
        });
        std::string pattern = (fs::temp_directory_path() / "merrivale-mixer-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and
        // afterwards the pattern holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern + "/";
        writeSilentWav(scratch + "long.wav", 60);
        std::ofstream(scratch + "broken.mp3") << "this is not a sound";
        // The macro must expand to a string literal, as it is joined to the folder name by the
        // compiler.
        FileUtils::shared().setResourceRoot(MERRIVALE_SOURCE_DIR "/Resources");
        audio = SdlMixerAudioBackend::create("dummy");
        ASSERT_NE(audio, nullptr) << (logLines.empty() ? "" : logLines.back());
    }
    // The backend goes first, while the files, hook and listener it may use are still there; this
    // also frees the device for the next test. The hook and the listener capture the fixture and
    // so must not outlive it.
    void TearDown() override {
        audio.reset();
        FileUtils::shared().reset();
        setMissingAssetHook(nullptr);
        removeLogListener(listener_);
        setLogToStderr(true);
        fs::remove_all(scratch);
    }
    // Counts the lines that contain the text; a line with two matches still counts once.
    int logLinesContaining(const std::string& text) const {
        int n = 0;
        for (const std::string& line : logLines) n += line.find(text) != std::string::npos;
        return n;
    }

    std::shared_ptr<SdlMixerAudioBackend> audio;
    // Ends with a slash, so file names are simply appended to it.
    std::string scratch;
    std::vector<std::string> logLines;
    std::vector<std::string> missing;

private:
    int listener_ = 0;
};

TEST_F(SdlMixerAudioBackendTest, EffectsOfBothFormatsPlayTogetherUntilStopped) {
    audio->preloadEffect("unittitle.wav");
    audio->preloadEffect("pubclick.mp3");
    EXPECT_TRUE(audio->isEffectLoaded("unittitle.wav"));
    EXPECT_TRUE(audio->isEffectLoaded("pubclick.mp3")) << "MP3 decodes";
    unsigned wav = audio->playEffect("unittitle.wav");
    unsigned mp3 = audio->playEffect("pubclick.mp3");
    unsigned first = audio->playEffect(scratch + "long.wav");
    unsigned second = audio->playEffect(scratch + "long.wav");
    EXPECT_TRUE(wav && mp3 && first && second);
    EXPECT_NE(first, second) << "each on its own channel";
    // Only the 60-second sounds are asked whether they still play: mixing runs in real time, and a
    // packaged clip could be over by now.
    EXPECT_TRUE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second)) << "the same effect twice at once";
    EXPECT_TRUE(audio->isEffectLoaded(scratch + "long.wav")) << "an effect played unloaded is loaded first";

    audio->stopAllEffects();
    EXPECT_EQ(audio->playingEffectCount(), 0);
    EXPECT_TRUE(audio->isEffectLoaded("pubclick.mp3")) << "stopping keeps the sounds";
    EXPECT_TRUE(missing.empty());
}

TEST_F(SdlMixerAudioBackendTest, MoreEffectsThanChannelsStillAllPlay) {
    std::set<unsigned> ids;
    // SDL_mixer starts with 8 channels, so 40 plays at once need more to be added. The 40
    // different ids show that none was handed out twice, the check for 0 that none was refused,
    // and the final count that no earlier sound was cut off.
    for (int i = 0; i < 40; ++i) ids.insert(audio->playEffect(scratch + "long.wav"));
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(audio->playingEffectCount(), 40);
}

TEST_F(SdlMixerAudioBackendTest, UnloadingAnEffectStopsItAndAPlayLoadsItAgain) {
    unsigned id = audio->playEffect(scratch + "long.wav");
    ASSERT_TRUE(audio->isEffectPlaying(id));
    audio->unloadEffect(scratch + "long.wav");
    EXPECT_FALSE(audio->isEffectLoaded(scratch + "long.wav"));
    // The id of a stopped play stays valid to ask about and simply answers false.
    EXPECT_FALSE(audio->isEffectPlaying(id));
    audio->unloadEffect(scratch + "long.wav");  // twice is harmless
    EXPECT_NE(audio->playEffect(scratch + "long.wav"), 0u);
}

TEST_F(SdlMixerAudioBackendTest, MusicPausesResumesAndStopsKeepingOrDroppingItsData) {
    audio->stopMusic(false);
    audio->pauseMusic();
    audio->resumeMusic();
    EXPECT_FALSE(audio->isMusicPlaying()) << "all harmless with no music";

    audio->preloadMusic("pubclick.mp3");
    EXPECT_TRUE(audio->isMusicLoaded("pubclick.mp3"));
    audio->playMusic("pubclick.mp3", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->playMusic(scratch + "long.wav", true);  // replaces it
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    EXPECT_TRUE(audio->isMusicPaused());
    // Paused and playing exclude each other; paused music does not count as playing.
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());

    audio->stopMusic(false);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_FALSE(audio->isMusicPaused());
    // Stopping without release keeps the data, so the next play can start from what is already
    // loaded.
    EXPECT_TRUE(audio->isMusicLoaded(scratch + "long.wav"));
    audio->playMusic(scratch + "long.wav", false);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic(true);
    EXPECT_FALSE(audio->isMusicLoaded(scratch + "long.wav"));
    EXPECT_TRUE(audio->isMusicLoaded("pubclick.mp3")) << "only the music stopped lets go of its data";
}

TEST_F(SdlMixerAudioBackendTest, EmptyMissingAndBrokenFilesPlayNothing) {
    EXPECT_EQ(audio->playEffect(""), 0u);
    audio->playMusic("", true);
    EXPECT_TRUE(logLines.empty()) << "an empty name is no error";

    EXPECT_EQ(audio->playEffect("no-such-effect.mp3"), 0u);
    audio->preloadMusic("no-such-music.mp3");
    audio->playMusic("no-such-music.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    // One report for the effect, then one each for preloading and for playing the music.
    EXPECT_EQ(missing, (std::vector<std::string>{"sound:no-such-effect.mp3", "sound:no-such-music.mp3",
                                                 "sound:no-such-music.mp3"}));

    // This file is found but cannot be decoded, so the failure goes to the log, worded differently
    // for an effect and for music.
    EXPECT_EQ(audio->playEffect(scratch + "broken.mp3"), 0u);
    audio->playMusic(scratch + "broken.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(logLinesContaining("cannot decode effect " + scratch + "broken.mp3"), 1);
    EXPECT_EQ(logLinesContaining("cannot decode music " + scratch + "broken.mp3"), 1);
    EXPECT_FALSE(audio->isEffectLoaded(scratch + "broken.mp3"));
}

TEST_F(SdlMixerAudioBackendTest, OneBackendOpensTheDeviceAtATime) {
    EXPECT_EQ(SdlMixerAudioBackend::create("dummy"), nullptr);
    EXPECT_EQ(logLinesContaining("already open"), 1);
    // The old backend must close before create runs. Assigning straight away would call create
    // while the device is still held, and that returns null.
    audio.reset();
    audio = SdlMixerAudioBackend::create("dummy");
    ASSERT_NE(audio, nullptr) << "closing lets the next one open";
    EXPECT_NE(audio->playEffect("unittitle.wav"), 0u);
}

}  // namespace
}  // namespace engine
