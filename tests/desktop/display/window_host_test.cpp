/*
 * Checks which replies the window host gives to the game's bridge calls, and when. A test builds
 * the host with make(), sends a request through the bridge with call(), then moves the clock with
 * at(), which updates the host and drains the director's host event queue. Replies travel through
 * that queue to the callback given to the host, which appends their names to the entries the tests
 * compare. The last fixture swaps the hand-moved clock for SDL's dummy audio devices and waits in
 * real time.
 */
#include "platform/desktop/display/window_host.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/bridge/host_bridge.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "host/HostClasses.h"
#include "platform/desktop/display/sdl_audio_sink.h"
#include "voice/voice_test_support.h"
#include "voice/wav_file.h"

namespace {

using desktop::WindowHost;
using desktop::WindowHostOptions;
using engine::bridge::HostArgs;

// A window host on a fresh stage, with a clock the test moves and the entry points it was answered
// with, in the order they reached the drawing thread.
class WindowHostTest : public ::testing::Test {
protected:
    void make(bool audioDevices = false, double recordingSeconds = 3.0) {
        // A test may call make() more than once, so the old host goes before the stage it ran on,
        // the same order as in TearDown.
        host.reset();
        stage.reset();
        engine::HeadlessStage::Options o;
        o.writablePath = scratch.path();
        stage = std::make_unique<engine::HeadlessStage>(o);
        WindowHostOptions options;
        options.offline = offline;
        options.audioDevices = audioDevices;
        if (audioDevices) {
            // Voices play through a mixer that SDL's audio device pulls from, as in the window.
            voiceMixer = std::make_unique<engine::MixerAudioBackend>(std::make_shared<engine::Mixer>(48000));
            speaker = desktop::SdlAudioSink::open(voiceMixer->mixer());
            ASSERT_NE(speaker, nullptr);
            options.voices = voiceMixer.get();
        }
        options.recordingSeconds = recordingSeconds;
        // With devices open the clock option is left alone, so changing now has no effect on the
        // host and replies come in real time.
        if (!audioDevices) options.clock = [this] { return now; };
        options.out = &out;
        // The callback writes into this fixture, so the host must not outlive it.
        host = std::make_unique<WindowHost>([this](const std::string& entry) { entries.push_back(entry); },
                                            options);
        engine::bridge::setBackend(host->backend());
    }
    // The order matters: the host was given a plain pointer to voiceMixer, and the speaker pulls
    // sound from its mixer, so both go before it.
    void TearDown() override {
        host.reset();
        speaker.reset();
        voiceMixer.reset();
        stage.reset();
    }

    // What the host does at this time, then what reaches the game at the start of the next frame.
    std::vector<std::string> at(double seconds) {
        // Entries are cleared after update() and before the drain, so only replies that came
        // through the queue are returned. One delivered straight from update() would be wiped and
        // the test would fail. Replies queued earlier, by a call or by skipVideo(), are included.
        now = seconds;
        host->update();
        entries.clear();
        engine::Director::shared().hostEvents().drain();
        return entries;
    }
    // The lookup needs class, name and signature to match, so a misspelt one fails here rather
    // than as a missing reply later.
    void call(const char* cls, const char* name, const char* signature, const HostArgs& args = {}) {
        EXPECT_TRUE(engine::bridge::callStaticVoid(cls, name, signature, args)) << name << " is registered";
    }

    using Entries = std::vector<std::string>;
    voicetest::LogCapture logs;
    voicetest::TempDir scratch;
    std::unique_ptr<engine::HeadlessStage> stage;
    std::unique_ptr<engine::MixerAudioBackend> voiceMixer;
    std::unique_ptr<desktop::SdlAudioSink> speaker;
    std::unique_ptr<WindowHost> host;
    std::ostringstream out;
    std::vector<std::string> entries;
    // Seconds on the host's clock. Tests start at 100, so a reply expected at 102.0 is due two
    // seconds after the first call.
    double now = 100;
    // Read by make(), so it has to be set before that call.
    bool offline = false;
};

TEST_F(WindowHostTest, AnswersTheQuestionsAndShowsTheCallsThatOnlyInform) {
    for (bool off : {false, true}) {
        offline = off;
        make();
        // Tells a real answer of false apart from a method that was not found, which the returned
        // value alone could not.
        bool found = false;
        EXPECT_EQ(engine::bridge::callStaticBoolean(host::kActivityClass, "isNetWork", "()Z", {}, &found),
                  !off);
        EXPECT_TRUE(found);
        EXPECT_FALSE(engine::bridge::callStaticBoolean(
            host::kToolsClass, "isAppInstalled", "(Ljava/lang/String;)Z", {std::string("com.x.y")}, &found));
        EXPECT_TRUE(found);
    }
    out.str("");
    call(host::kActivityClass, "sendMSG_downApp", "(Ljava/lang/String;)V",
         {std::string("{\"appname\":\"Zoo\"}")});
    call(host::kActivityClass, "sendMSG_CantOpenScene", "(I)V", {0});
    call(host::kActivityClass, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V", {std::string("unit"), 1});
    call(host::kMerrivaleClass, "sendCloseAppMessage", "()V");
    // Four calls give three lines: sendCloseAppMessage is accepted but prints nothing.
    EXPECT_EQ(out.str(),
              "merrivale host: sendMSG_downApp(\"{\"appname\":\"Zoo\"}\")\n"
              "merrivale host: sendMSG_CantOpenScene(0)\n"
              "merrivale host: sendMSG_UmengAnalytics(\"unit\", 1)\n");
    EXPECT_TRUE(at(200).empty()) << "none of them is answered";
    EXPECT_FALSE(engine::bridge::callStaticVoid(host::kActivityClass, "sendMSG_PlayVedio", "(I)V"))
        << "a method is found only under its own signature";
}

TEST_F(WindowHostTest, TheTitleCardEndsAfterItsTimeOrAtAClick) {
    make();
    call(host::kActivityClass, "sendMSG_PlayVedio", "()V");
    EXPECT_TRUE(host->videoShowing());
    // The card went up at 100 and lasts two seconds, so it is still up at 101.9 and ends at
    // exactly 102.0.
    EXPECT_TRUE(at(101.9).empty());
    EXPECT_EQ(at(102.0), Entries{"nativePlayMovieEnd"});
    EXPECT_FALSE(host->videoShowing());
    EXPECT_TRUE(at(110).empty()) << "it ends once";

    // The clock stands at 110, so this card would end by itself at 112. It is skipped at 110.5,
    // and the empty result at 120 shows that neither the old end time nor the second skip sends
    // another reply.
    call(host::kActivityClass, "sendMSG_PlayVedio", "()V");
    now = 110.5;
    host->skipVideo();
    EXPECT_FALSE(host->videoShowing());
    EXPECT_EQ(at(110.5), Entries{"nativePlayMovieEnd"});
    host->skipVideo();
    EXPECT_TRUE(at(120).empty()) << "a click with no card up does nothing";
}

TEST_F(WindowHostTest, TheExitDialogIsAskedForOnceAndItsAnswerIsTheCloseOrCancelEntry) {
    struct Case {
        int button;
        const char* entry;
    };
    // The last case is an id that belongs to neither button; it counts as cancel, so only the
    // close button can end the game.
    const Case cases[] = {{desktop::kDialogCloseButton, "nativeCloseApp"},
                          {desktop::kDialogCancelButton, "nativeCancleCloseApp"},
                          {-1, "nativeCancleCloseApp"}};
    make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_STREQ(desktop::exitDialogEntry(c.button), c.entry);
        EXPECT_FALSE(host->takeDialogRequest());
        call(host::kActivityClass, "sendMSG_ColoseAPPDialog", "()V");
        EXPECT_TRUE(host->takeDialogRequest());
        // Taking the request clears it, so a caller that polls each frame opens a single dialog.
        EXPECT_FALSE(host->takeDialogRequest()) << "one dialog a request";
        host->answerDialog(c.button);
        // The clock has not moved: the answer is queued at once and needs only the next drain.
        EXPECT_EQ(at(now), Entries{c.entry});
    }
}

TEST_F(WindowHostTest, WithoutACaptureDeviceARecordingIsThreeSecondsOfSilenceInTheWritableDirectory) {
    make();
    // The old file has to be replaced; if it were left in place, the WAV checks below would fail.
    voicetest::writeFile(scratch.file("record.wav"), "an older recording");
    call(host::kMerrivaleClass, "startRecord", "()V");
    EXPECT_TRUE(at(102.9).empty());
    EXPECT_EQ(at(103.0), Entries{"audioRecorderDidFinishRecording"});
    EXPECT_TRUE(at(110).empty());

    WavInFile wav(scratch.file("record.wav"));
    EXPECT_EQ(wav.getSampleRate(), 22050u);
    EXPECT_EQ(wav.getNumBits(), 16u);
    EXPECT_EQ(wav.getNumChannels(), 1u);
    // Filled with ones and 100 samples longer than the expected 66150, so the count returned by
    // read shows where the file ends, and zeros can only have come from the file.
    std::vector<std::int16_t> samples(3 * 22050 + 100, 1);
    EXPECT_EQ(wav.read(samples.data(), static_cast<int>(samples.size())), 3 * 22050);
    // Cuts off the 100 ones that read did not reach, before the zeros are counted.
    samples.resize(3 * 22050);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), 3 * 22050);
}

TEST_F(WindowHostTest, APlaybackEndsAfterItsFileAndAnUnreadableOneAtOnce) {
    make();
    // 4000 mono samples at 8000 Hz last 0.5 seconds, so a playback begun at 100 ends at 100.5.
    voicetest::writeFile(scratch.file("half.wav"),
                         voicetest::wav16(1, 8000, std::vector<std::int16_t>(4000, 7)));
    call(host::kMerrivaleClass, "playVoice", "(Ljava/lang/String;)V", {scratch.file("half.wav")});
    EXPECT_TRUE(at(100.4).empty());
    EXPECT_EQ(at(100.5), Entries{"audioPlayerDidFinishPlaying"});

    voicetest::writeFile(scratch.file("bad.wav"), "not a sound");
    call(host::kMerrivaleClass, "playVoice", "(Ljava/lang/String;)V", {scratch.file("bad.wav")});
    // An unreadable file still gets its reply, without the clock moving, so a game waiting for the
    // end of playback is not left hanging.
    EXPECT_EQ(at(now), Entries{"audioPlayerDidFinishPlaying"});
    int said = 0;
    for (const std::string& line : logs.lines()) said += line.find("bad.wav") != std::string::npos;
    // The failure is logged exactly once, not on each update.
    EXPECT_EQ(said, 1);
}

TEST_F(WindowHostTest, ForceExitStopsPlaybackAndRecordingWithNoReply) {
    make();
    voicetest::writeFile(scratch.file("one.wav"),
                         voicetest::wav16(1, 8000, std::vector<std::int16_t>(8000, 7)));
    call(host::kMerrivaleClass, "playVoice", "(Ljava/lang/String;)V", {scratch.file("one.wav")});
    call(host::kMerrivaleClass, "startRecord", "()V");
    // Both are still running here: the one-second playback would end at 101 and the recording at
    // 103. Looking at 120 is past both, so a reply that was merely delayed would show up.
    now = 100.5;
    call(host::kRecordManagerClass, "foceExit", "()V");
    EXPECT_TRUE(at(120).empty());

    // A new playback after the stop is told as usual.
    call(host::kMerrivaleClass, "playVoice", "(Ljava/lang/String;)V", {scratch.file("one.wav")});
    // The clock was left at 120, so the one-second file ends at 121.
    EXPECT_EQ(at(121), Entries{"audioPlayerDidFinishPlaying"});
}

TEST_F(WindowHostTest, RepliesStillQueuedWhenTheHostGoesAreDropped) {
    make();
    call(host::kActivityClass, "sendMSG_PlayVedio", "()V");
    // The card's two seconds are over by 105, so update() queues its reply, but the host is
    // destroyed before the drain. Draining must then not reach the callback of a host that is
    // gone.
    now = 105;
    host->update();
    host.reset();
    engine::Director::shared().hostEvents().drain();
    EXPECT_TRUE(entries.empty());
}

// The real devices, on SDL's dummy audio driver: it plays into nothing and records silence, both at
// the pace of real sound.
class WindowHostOnDevices : public WindowHostTest {
protected:
    // The override priority makes the hint win over an SDL_AUDIODRIVER environment variable. It
    // has to be set before make() opens the audio device.
    void SetUp() override { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE); }
    void TearDown() override {
        // The devices are closed while the dummy driver is still selected; only then is the hint
        // reset, so later tests are not affected.
        WindowHostTest::TearDown();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    // Updates until an entry arrives, or gives up after a long while.
    std::string firstReply() {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < giveUp) {
            // The time passed is irrelevant, as the host does not use the test's clock here; at()
            // serves only to update and drain.
            Entries got = at(0);
            if (!got.empty()) return got.front();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Not the name of an entry, so a timeout fails the caller's comparison with a readable
        // value.
        return "nothing";
    }
};

TEST_F(WindowHostOnDevices, APlaybackAndARecordingEndWithTheirReplies) {
    make(true, 0.25);
    EXPECT_LE(speaker->bufferFrames(), 1024) << "about 21 ms from a call to its sound at 48 kHz";
    // 3200 samples at 16000 Hz last 0.2 seconds, which keeps the real-time wait short.
    voicetest::writeFile(scratch.file("short.wav"),
                         voicetest::wav16(1, 16000, std::vector<std::int16_t>(3200, 1000)));
    call(host::kMerrivaleClass, "playVoice", "(Ljava/lang/String;)V", {scratch.file("short.wav")});
    EXPECT_EQ(firstReply(), "audioPlayerDidFinishPlaying");

    call(host::kMerrivaleClass, "startRecord", "()V");
    EXPECT_EQ(firstReply(), "audioRecorderDidFinishRecording");
    WavInFile wav(scratch.file("record.wav"));
    // Room for a full second, so a recording that ran too long would show in the count. The
    // expected length is 0.25 * 22050 = 5512.5, which lround takes to 5513.
    std::vector<std::int16_t> samples(22050);
    EXPECT_EQ(wav.read(samples.data(), static_cast<int>(samples.size())), std::lround(0.25 * 22050))
        << "exactly the recording's length";
}

}  // namespace
