/*
 * Checks how the desktop build stands in for the game's platform: which static methods exist, what
 * the yes/no questions return and when delayed replies arrive. Most of the tests step a
 * desktop::Session frame by frame and read the JSON lines it writes to a log stream, where a reply
 * shows up as an "entry" event. Delays are counted in frames of game time, 60 to the second, so no
 * test has to sleep. The last test checks the WAV duration reader on its own.
 */
#include "platform/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include "desktop_run.h"
#include "engine/core/application.h"
#include "host/HostClasses.h"
#include "host/JNItools.h"
#include "platform/desktop/wav_duration.h"
#include "voice/record_manager.h"

namespace {

using desktoptest::DesktopRun;
using engine::bridge::callStaticVoid;

TEST(HostTable, EveryMethodIsRegisteredUnderItsClassNameAndSignature) {
    struct Method {
        const char* cls;
        const char* name;
        const char* signature;
    };
    const Method table[] = {
        {host::kActivityClass, "sendMSG_ColoseAPPDialog", "()V"},
        {host::kMerrivaleClass, "sendCloseAppMessage", "()V"},
        {host::kActivityClass, "sendMSG_PlayVedio", "()V"},
        {host::kActivityClass, "sendMSG_CantOpenScene", "(I)V"},
        {host::kActivityClass, "sendMSG_downApp", "(Ljava/lang/String;)V"},
        {host::kActivityClass, "isNetWork", "()Z"},
        {host::kToolsClass, "isAppInstalled", "(Ljava/lang/String;)Z"},
        {host::kActivityClass, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V"},
        {host::kMerrivaleClass, "playVoice", "(Ljava/lang/String;)V"},
        {host::kMerrivaleClass, "startRecord", "()V"},
        {host::kRecordManagerClass, "foceExit", "()V"},
    };
    desktop::DesktopHost host([](const std::string&) {});
    auto& backend = *host.backend();
    for (const Method& m : table) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(backend.hasStaticMethod(m.cls, m.name, m.signature));
        // The signature and, in the next check, the class are swapped for ones no row uses, so a
        // lookup by name alone would fail here.
        EXPECT_FALSE(backend.hasStaticMethod(m.cls, m.name, "(J)V")) << "another signature is another method";
        EXPECT_FALSE(backend.hasStaticMethod("com/vantoro/Other", m.name, m.signature));
    }
    // An object type counts as one parameter however long its name, and a [ belongs to the type
    // after it: [I, [Ljava/lang/String; and Z make 3.
    EXPECT_EQ(desktop::parameterCount("(Ljava/lang/String;I)V"), 2);
    EXPECT_EQ(desktop::parameterCount("([I[Ljava/lang/String;Z)V"), 3);
    EXPECT_EQ(desktop::parameterCount("()Z"), 0);
}

TEST_F(DesktopRun, BooleanAnswersFollowTheScriptAndTheOfflineOption) {
    struct Case {
        const char* script;
        bool offline;
        bool network;
        bool xyInstalled;
        bool otherInstalled;
    };
    // A scripted answer wins over the offline option: the fourth row is offline and still expects
    // true. An answer for one package wins over the general one, so in the sixth row com.x.y is
    // false while com.other is true. The last row shows that auto off leaves scripted answers in
    // force.
    const Case cases[] = {
        {"", false, true, false, false},
        {"answer isNetWork false\n", false, false, false, false},
        {"", true, false, false, false},
        {"answer isNetWork true\n", true, true, false, false},
        {"answer isAppInstalled com.x.y true\n", false, true, true, false},
        {"answer isAppInstalled true\nanswer isAppInstalled com.x.y false\n", false, true, false, true},
        {"auto off\nanswer isNetWork false\n", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        desktop::SessionOptions o = options();
        o.offline = c.offline;
        std::vector<desktop::ScriptCommand> commands;
        desktop::ScriptError error;
        ASSERT_TRUE(desktop::parseScript(c.script, commands, error));
        std::ostringstream log;
        desktop::Session session(o, &log);
        // The runner is a temporary, gone before the questions below are asked, so the answers
        // have to outlast it. The session must stay alive until the end of the loop body.
        desktop::ScriptRunner(session, "", nullptr).run(commands);
        EXPECT_EQ(JNItools::callJavaStaticVoidMathodgetbool("isNetWork"), c.network);
        EXPECT_EQ(JNItools::callJavaStaticStringMathodgetbool("isAppInstalled", "com.x.y"), c.xyInstalled);
        EXPECT_EQ(JNItools::callJavaStaticStringMathodgetbool("isAppInstalled", "com.other"),
                  c.otherInstalled);
    }
}

// Launches a session for each test and times replies by stepping it. Launching also starts a video
// whose end is a reply of its own, so that one is already under way when a test begins.
class HostReplies : public DesktopRun {
protected:
    void SetUp() override {
        DesktopRun::SetUp();
        session = std::make_unique<desktop::Session>(options(), &log);
        session->launch();
    }
    void TearDown() override {
        // The session goes first, while the log is still kept off standard error.
        session.reset();
        DesktopRun::TearDown();
    }
    // Frames until the entry point is called, at most `limit`; -1 when it never is.
    int framesUntil(const std::string& entry, int limit = 400) {
        for (int frames = 1; frames <= limit; ++frames) {
            // The frame runs before the check, so 1 means the reply came on the very next frame.
            // An entry logged earlier in the test also gives 1, because the log is never cleared;
            // wait for a given entry only once per test.
            session->frame();
            if (called(entry)) return frames;
        }
        return -1;
    }
    bool called(const std::string& entry) {
        for (const Json::Value& e : desktoptest::ofType(desktoptest::parseLines(log.str()), "entry"))
            if (e["method"] == entry) return true;
        return false;
    }

    // Declared before the session, which holds a pointer to it, so that it is destroyed after the
    // session.
    std::ostringstream log;
    std::unique_ptr<desktop::Session> session;
};

TEST_F(HostReplies, APlayedVoiceEndsAfterItsFilesDuration) {
    std::string voice = scratch.file("voice.wav");
    // The call below needs its leading :: because the plain name would find DesktopRun::play,
    // which runs a script.
    voicetest::writeFile(voice, voicetest::wav16(1, 8000, std::vector<std::int16_t>(4000)));  // 0.5 s
    ::play(voice);
    EXPECT_EQ(framesUntil("audioPlayerDidFinishPlaying"), 30);
}

TEST_F(HostReplies, AFileThatIsNoWavEndsItsPlaybackAtOnceWithALogLine) {
    voicetest::writeFile(scratch.file("noise.wav"), "not a sound");
    ::play(scratch.file("noise.wav"));
    // A broken file still gets its finish call, on the first frame, so a caller waiting for the
    // end is not left hanging.
    EXPECT_EQ(framesUntil("audioPlayerDidFinishPlaying"), 1);
    EXPECT_NE(log.str().find("cannot read the WAV file"), std::string::npos);
}

TEST_F(HostReplies, ARecordingEndsAfterThreeSecondsAndFoceExitStopsBoth) {
    callStaticVoid(host::kMerrivaleClass, "startRecord", "()V");
    EXPECT_EQ(framesUntil("audioRecorderDidFinishRecording"), 180);

    std::string voice = scratch.file("voice.wav");
    voicetest::writeFile(voice, voicetest::wav16(1, 8000, std::vector<std::int16_t>(4000)));
    callStaticVoid(host::kMerrivaleClass, "startRecord", "()V");
    ::play(voice);
    // One frame passes with both the recording and the playback waiting, so the exit has two
    // replies to drop.
    session->frame();
    callStaticVoid(host::kRecordManagerClass, "foceExit", "()V");
    EXPECT_EQ(session->host().pendingReplies(), 0u);
    // Only the player can be checked this way: the recorder's entry is already in the log from the
    // first half. 240 frames is well past the 30 the voice would take.
    EXPECT_EQ(framesUntil("audioPlayerDidFinishPlaying", 240), -1);
}

TEST_F(HostReplies, ANewRequestReplacesTheOneWaitingOnItsChannel) {
    callStaticVoid(host::kMerrivaleClass, "startRecord", "()V");
    for (int i = 0; i < 60; ++i) session->frame();
    callStaticVoid(host::kMerrivaleClass, "startRecord", "()V");
    // Had the first request stayed, its reply would come after 120 more frames, since 60 of its
    // 180 were already spent.
    EXPECT_EQ(framesUntil("audioRecorderDidFinishRecording"), 180) << "timed from the second request";
}

TEST_F(HostReplies, SwitchingTheAutomaticHostOffDropsWhatIsPending) {
    callStaticVoid(host::kMerrivaleClass, "startRecord", "()V");
    session->host().setAutomatic(false);
    // One request is made before the switch and one after it; the 240 frames waited next would be
    // enough for either.
    callStaticVoid(host::kMerrivaleClass, "startRecord", "()V");
    EXPECT_EQ(framesUntil("audioRecorderDidFinishRecording", 240), -1);
    EXPECT_EQ(framesUntil("nativePlayMovieEnd", 60), -1) << "nor does the video end by itself";
}

TEST_F(HostReplies, RepliesWaitWhileTheApplicationIsInTheBackground) {
    engine::Platform::enterBackground();
    // 120 frames is twice what the video needs in the foreground.
    EXPECT_EQ(framesUntil("nativePlayMovieEnd", 120), -1) << "game time stands still";
    engine::Platform::enterForeground();
    // The first frame after coming back advances by nothing; the second second of video follows.
    EXPECT_EQ(framesUntil("nativePlayMovieEnd"), 61);
}

TEST(WavDuration, ComesFromTheFormatAndTheDataActuallyThere) {
    using namespace voicetest;
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<double> seconds;
    };
    const std::string halfSecond = pcm16(std::vector<std::int16_t>(4000));
    // Duration is the bytes of data present divided by the bytes per second of the format. The
    // stereo row has 22050 * 2 channels * 2 bytes = 88200 a second, and its 3-byte LIST chunk is
    // followed by the pad byte RIFF requires. The cut row declares 16000 bytes but holds 8000,
    // giving 0.5 and not 1. Data placed before its format has no duration.
    const Case cases[] = {
        {"plain", wav16(1, 8000, std::vector<std::int16_t>(4000)), 0.5},
        {"stereo after an odd chunk",
         riff(fmtChunk(2, 22050, 16) + chunk("LIST", "odd") + std::string(1, '\0') +
              chunk("data", halfSecond)),
         8000.0 / 88200},
        {"data cut short", riff(fmtChunk(1, 8000, 16) + chunk("data", 16000, halfSecond)), 0.5},
        {"no data chunk", riff(fmtChunk(1, 8000, 16)), std::nullopt},
        {"data before its format", riff(chunk("data", halfSecond) + fmtChunk(1, 8000, 16)), std::nullopt},
        {"not RIFF", riff(fmtChunk(1, 8000, 16) + chunk("data", halfSecond), "RIFX"), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("f.wav"), c.bytes);
        std::optional<double> seconds = desktop::wavDuration(dir.file("f.wav"));
        // Stops here on a mismatch, so the expected value is not dereferenced when it is empty.
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
        if (seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-9);
        }
    }
    EXPECT_FALSE(desktop::wavDuration(dir.file("absent.wav")));
}

}  // namespace
