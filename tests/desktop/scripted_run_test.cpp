#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop_run.h"
#include "shell/SKLoading.h"

namespace {

using desktoptest::DesktopRun;
using desktoptest::firstOfType;
using desktoptest::inOrder;
using desktoptest::ofType;

const Json::Value* firstEntry(const std::vector<Json::Value>& events, const std::string& method) {
    for (const Json::Value& e : events)
        if (e["type"] == "entry" && e["method"] == method) return &e;
    return nullptr;
}

bool logged(const std::vector<Json::Value>& events, const std::string& text) {
    for (const Json::Value& e : ofType(events, "log"))
        if (e["text"].asString().find(text) != std::string::npos) return true;
    return false;
}

// Start-up through the video to the home scene and through the big button to the loader. The run
// stops as the loader appears: its preloads go on to ask for the character choice's pictures.
constexpr const char* kHomeToLoader =
    "wait 1\n"
    "expect-scene VTMainScene\n"
    "wait 1\n"
    "tap 626 336\n"
    "frames 3\n"
    "expect-scene SKLoading\n";

TEST_F(DesktopRun, StartUpReachesHomeAfterTheVideoAndTheBigButtonReachesTheLoader) {
    Result run = play(kHomeToLoader);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(inOrder(run.events, {{"host", "method", "sendMSG_PlayVedio"},
                                     {"entry", "method", "nativePlayMovieEnd"},
                                     {"scene", "layer", "VTMainScene"},
                                     {"audio", "file", "pubBtnClickAudio.mp3"},
                                     {"scene", "layer", "SKLoading"}}));
    EXPECT_TRUE(ofType(run.events, "missing").empty());

    // The feed's fetch thread is started (and says so) before the video is asked for.
    EXPECT_TRUE(inOrder(
        run.events, {{"log", "text", "jni/../../Classes/plugins/ads/PublicADS(118)-getAds_thread_start:\n"},
                     {"host", "method", "sendMSG_PlayVedio"}}));
    const Json::Value* firstHostCall = firstOfType(run.events, "host");
    ASSERT_NE(firstHostCall, nullptr);
    const Json::Value& video = *firstHostCall;
    EXPECT_EQ(video["method"], "sendMSG_PlayVedio") << "the video is asked for at launch";
    EXPECT_EQ(video["class"], "com/vantoro/Merrivale/QuibboGameActivity");
    EXPECT_EQ(video["signature"], "()V");
    EXPECT_TRUE(video["args"].isArray() && video["args"].empty());
    EXPECT_TRUE(video["found"].asBool());
    EXPECT_EQ(video["frame"].asInt(), 0);
    const Json::Value* end = firstEntry(run.events, "nativePlayMovieEnd");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ((*end)["frame"].asInt(), 60) << "the video plays for 1 s of game time";

    for (const Json::Value& click : ofType(run.events, "audio")) {
        if (click["file"] == "pubBtnClickAudio.mp3") {
            EXPECT_EQ(click["op"], "playEffect");
        }
    }

    std::int64_t lastFrame = 0;
    double lastTime = 0;
    for (const Json::Value& e : run.events) {
        ASSERT_TRUE(e["t"].isDouble() && e["frame"].isIntegral()) << e.toStyledString();
        EXPECT_GE(e["frame"].asInt64(), lastFrame);
        EXPECT_GE(e["t"].asDouble(), lastTime);
        lastFrame = e["frame"].asInt64();
        lastTime = e["t"].asDouble();
    }
}

// The package without the home scene's click: each call that names it shows as one log line and
// one missing sound, right after the call itself, and nothing else is missing.
TEST_F(DesktopRun, ASoundThePackageLacksGivesOneMissingEventPerCall) {
    const std::string absent = "pubBtnClickAudio.mp3";
    voicetest::TempDir resources;
    for (const auto& entry : std::filesystem::directory_iterator(MERRIVALE_SOURCE_DIR "/Resources"))
        if (entry.path().filename() != absent)
            std::filesystem::create_symlink(entry.path(), resources.file(entry.path().filename().string()));
    desktop::SessionOptions o = options();
    o.resourceRoot = resources.path();

    Result run = play(kHomeToLoader, o);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    int calls = 0, reported = 0;
    for (std::size_t i = 0; i < run.events.size(); ++i) {
        const Json::Value& e = run.events[i];
        if (e["type"] == "audio" && e["file"] == absent) {
            ++calls;
            ASSERT_LT(i + 2, run.events.size());
            EXPECT_EQ(run.events[i + 1]["text"], "missing sound: " + absent)
                << "after " << e["op"].asString();
            EXPECT_EQ(run.events[i + 2]["type"], "missing");
        }
        if (e["type"] == "missing") {
            ++reported;
            EXPECT_EQ(e["kind"], "sound");
            EXPECT_EQ(e["name"], absent);
        }
    }
    EXPECT_GE(calls, 1);
    EXPECT_EQ(reported, calls);
}

TEST_F(DesktopRun, DesignPointsReachTheSameButtonOnEveryScreenSize) {
    for (engine::Size screen : {engine::Size(1920, 1080), engine::Size(800, 480), engine::Size(1024, 768)}) {
        SCOPED_TRACE(screen.width);
        desktop::SessionOptions o = options();
        o.screen = screen;
        Result run = play(kHomeToLoader, o);
        EXPECT_EQ(run.exitCode, desktop::kExitOk);
        EXPECT_TRUE(logged(run.events, "mainBtn touch"));
    }
}

TEST_F(DesktopRun, AnExpectationThatFailsStopsTheRunWithCode3) {
    struct Case {
        const char* script;
        const char* says;
        int videoEnds;  // the automatic one only: the line after the failed one never runs
    };
    const Case cases[] = {
        {"wait 0.5\nexpect-scene VTMainScene\nhost nativePlayMovieEnd\n",
         "line 2: expect-scene VTMainScene: the running scene is none", 0},
        {"wait 1.2\nexpect-scene GoalSence\nhost nativePlayMovieEnd\n",
         "line 2: expect-scene GoalSence: the running scene is VTMainScene", 1},
        {"wait 1.2\ntap-node 103/4242\nhost nativePlayMovieEnd\n", "line 2: no visible node at 103/4242", 1},
        {"tap-node 103\nhost nativePlayMovieEnd\n", "line 1: no visible node at 103", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Result run = play(c.script);
        EXPECT_EQ(run.exitCode, desktop::kExitExpectation);
        EXPECT_TRUE(logged(run.events, c.says));
        int entries = 0;
        for (const Json::Value& e : ofType(run.events, "entry"))
            if (e["method"] == "nativePlayMovieEnd") ++entries;
        EXPECT_EQ(entries, c.videoEnds);
    }
}

// The loader replaces the home scene in the line's one frame, with no fade between (a fade has no
// layer, and expect-scene would name it), and goes on to its scene; a scene this build lacks keeps
// the loader, which says so.
TEST_F(DesktopRun, OpenSceneReplacesTheRunningSceneByTheLoaderAtOnce) {
    Result run = play(
        "wait 1.2\nexpect-scene VTMainScene\nopen-scene 9\nexpect-scene SKLoading\nwait 2.5\n"
        "expect-scene SCBalloon\n");
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(inOrder(run.events, {{"scene", "layer", "VTMainScene"},
                                     {"scene", "layer", "SKLoading"},
                                     {"scene", "layer", "SCBalloon"}}));
    EXPECT_TRUE(ofType(run.events, "missing").empty());

    Result lacking = play("wait 1.2\nopen-scene 14\nwait 2\nexpect-scene SKLoading\n");
    EXPECT_EQ(lacking.exitCode, desktop::kExitOk);
    EXPECT_TRUE(logged(lacking.events, "SKLoading: scene 14 is not available in this build"));
}

// A directly reached scene opens in the line's frame, without the loader.
TEST_F(DesktopRun, OpenSceneByNameBuildsTheDirectlyReachedSceneAtOnce) {
    const std::vector<std::pair<std::string, std::string>> scenes = {
        {"home", "VTMainScene"},         {"map", "MainSence"}, {"goal", "GoalSence"}, {"unit", "UnitSence"},
        {"follow-read", "SKFollowRead"}, {"win", "SKWinLayer"}};
    std::string script = "wait 1.2\n";
    for (const auto& [name, layer] : scenes)
        script += "open-scene " + name + "\nexpect-scene " + layer + "\n";
    Result run = play(script);
    EXPECT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_EQ(ofType(run.events, "scene").size(), scenes.size() + 1);
    EXPECT_EQ(firstOfType(run.events, "missing"), nullptr);
}

// return-scene opens its scene only when another one runs: the win layer after it has given way to
// the unit page, the balloon stand after its back button led to the park map (it waits for the
// loader, so the next line finds the stand); while the game is in the background it opens nothing.
TEST_F(DesktopRun, ReturnSceneWalksBackIntoItsSceneOnlyOnceTheRunHasLeftIt) {
    Result run = play(
        "wait 1.2\n"
        "return-scene win\nexpect-scene SKWinLayer\nreturn-scene win\nwait 4\nexpect-scene UnitSence\n"
        "return-scene win\nexpect-scene SKWinLayer\n"
        "return-scene 9\nexpect-scene SCBalloon\nreturn-scene 9\ntap 64 719\nwait 0.5\n"
        "expect-scene MainSence\nreturn-scene 9\nexpect-scene SCBalloon\n"
        "background\nreturn-scene home\nforeground\nframes 1\nexpect-scene SCBalloon\n");
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    std::vector<std::string> layers;
    for (const Json::Value& e : ofType(run.events, "scene")) layers.push_back(e["layer"].asString());
    EXPECT_EQ(layers,
              (std::vector<std::string>{"VTMainScene", "SKWinLayer", "UnitSence", "SKWinLayer", "SKLoading",
                                        "SCBalloon", "MainSence", "SKLoading", "SCBalloon"}));
}

TEST_F(DesktopRun, TheExitDialogIsCancelledAfterHalfASecondUnlessTheHostIsToldOtherwise) {
    Result run = play("wait 1.5\nback\nwait 1\nexpect-scene VTMainScene\n");
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    Json::Value dialog;
    for (const Json::Value& e : ofType(run.events, "host"))
        if (e["method"] == "sendMSG_ColoseAPPDialog") dialog = e;
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog["found"].asBool());
    const Json::Value* cancel = firstEntry(run.events, "nativeCancleCloseApp");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ((*cancel)["frame"].asInt() - dialog["frame"].asInt(), 30);

    // Without the automatic answer the dialog waits; a close ends the application and the script.
    Result closing = play("wait 1.5\nauto off\nback\nwait 1\nhost nativeCloseApp\nexpect-scene Nothing\n");
    EXPECT_EQ(closing.exitCode, desktop::kExitOk);
    EXPECT_EQ(firstEntry(closing.events, "nativeCancleCloseApp"), nullptr);
    EXPECT_NE(firstEntry(closing.events, "nativeCloseApp"), nullptr);
    EXPECT_TRUE(logged(closing.events, "the application has ended; the script stops before line 6"));
}

TEST_F(DesktopRun, ScreenshotsGoToTheCaptureOrAreSkippedWithOneLine) {
    Result skipped = play("wait 1.2\nscreenshot home.png\nexpect-scene VTMainScene\n");
    EXPECT_EQ(skipped.exitCode, desktop::kExitOk) << "the run goes on";
    int skips = 0;
    for (const Json::Value& e : ofType(skipped.events, "log"))
        skips += e["text"] == "screenshot skipped: no renderer";
    EXPECT_EQ(skips, 1);

    struct RecordingCapture : desktop::FrameCapture {
        bool capture(const std::string& pngPath) override {
            paths.push_back(pngPath);
            return true;
        }
        engine::DecodedImage picture() override { return {}; }
        std::vector<std::string> paths;
    } capture;
    play("wait 1.2\nscreenshot shots/home.png\nscreenshot /tmp/elsewhere.png\n", options(), &capture);
    ASSERT_EQ(capture.paths.size(), 2u);
    EXPECT_EQ(capture.paths[0], scratch.path() + "shots/home.png") << "relative to the output folder";
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path() + "shots"));
    EXPECT_EQ(capture.paths[1], "/tmp/elsewhere.png");
}

// The park adventure on from the balloon stand: one full round of six balloons and the flight, the
// landing, and the back key to the map.
const std::string kParkAdventure = std::string(desktoptest::kToTheBalloonStand) +
                                   "wait 7\n"
                                   "drag-node 1 @10 0.3\n"
                                   "wait 3\n"
                                   "drag-node 2 @10 0.3\n"
                                   "wait 4\n"
                                   "drag-node 3 @10 0.3\n"
                                   "wait 3\n"
                                   "drag-node 4 @10 0.3\n"
                                   "wait 4\n"
                                   "drag-node 5 @10 0.3\n"
                                   "wait 3\n"
                                   "drag-node 6 @10 0.3\n"
                                   "wait 5\n"
                                   "tap 900 200\n"
                                   "wait 3\n"
                                   "back\n"
                                   "wait 2\n"
                                   "expect-scene MainSence\n";

TEST_F(DesktopRun, TheParkAdventurePlaysThroughOneBalloonRoundAndBackWithNothingMissing) {
    Result run = play(kParkAdventure);
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(inOrder(run.events, {{"scene", "layer", "VTMainScene"},
                                     {"scene", "layer", "SKTakePhoto"},
                                     {"scene", "layer", "SCBuyTicket"},
                                     {"audio", "file", "s82ticket.mp3"},
                                     {"scene", "layer", "MainSence"},
                                     {"audio", "file", "pubballoon.wav"},
                                     {"scene", "layer", "SCBalloon"},
                                     {"audio", "file", "s86youareflying.mp3"},
                                     {"audio", "file", "s86down.wav"},
                                     {"scene", "layer", "MainSence"}}));
    int received = 0;
    for (const Json::Value& e : ofType(run.events, "audio")) received += e["file"] == "s86getballoon.wav";
    EXPECT_EQ(received, 6) << "all six balloons reached the child";
    EXPECT_TRUE(ofType(run.events, "missing").empty());
}

// A tap that may open a scene of the loader: when this build has the scene, the run waits for it,
// presses the back key and expects to be back on `returnsTo`; otherwise the tap changes no scene.
std::string tapThatMayOpen(const std::string& tap, SCENE_VALUE value, const std::string& returnsTo) {
    std::string lines = tap + "\n";
    if (SKLoading::canBuild(value))
        lines += "wait 3\nback\nwait 3\n";
    else
        lines += "wait 0.5\n";
    return lines + "expect-scene " + returnsTo + "\n";
}

// Every home button, then the park adventure to the map and every ride on it (the ones on the right
// after panning), and home again by the back button.
std::string everyButtonAndRide() {
    std::string script = "wait 1.5\nexpect-scene VTMainScene\n";
    const std::pair<int, SCENE_VALUE> activities[] = {
        {104, SCENE_FLASHCARD}, {105, SCENE_FOLLOWREAD_MENU}, {106, SCENE_TEST}, {107, SCENE_PRACTICE}};
    for (const auto& [tag, value] : activities) {
        script += tapThatMayOpen("tap-node " + std::to_string(tag), value, "VTMainScene");
        script += "wait 1\n";  // the panel springs up again on a new home scene
    }
    script +=
        "tap-node 103\nwait 1.5\nexpect-scene SKTakePhoto\n"
        "tap-node 1\nwait 1.5\nexpect-scene SCBuyTicket\n"
        "wait 4\ntap-node 1\nwait 9\nexpect-scene MainSence\n";
    for (int ride : {1, 2, 3, 4, 10}) script += "tap-node " + std::to_string(ride) + "\nwait 2\n";
    script += tapThatMayOpen("tap-node 110\nwait 1", SCENE_SEESAW, "MainSence");
    script += tapThatMayOpen("tap-node 9", SCENE_STORE, "MainSence");
    // Panned to the right end: the ferris wheel, the bumper cars (tag 8 is also the background's, so
    // by its place), then the balloon stand.
    script += "drag 640 120 240 120 0.1\ntap-node 7\nwait 2\ntap 1052 312\nwait 2\n";
    script += "tap-node 6\nwait 2.5\nexpect-scene SCBalloon\nback\nwait 2.5\nexpect-scene MainSence\n";
    return script + "back\nwait 1\nexpect-scene VTMainScene\n";
}

TEST_F(DesktopRun, TapsEveryHomeButtonAndEveryParkMapRideAndEndsWithNoSceneStuckOnTheLoader) {
    Result run = play(everyButtonAndRide());
    ASSERT_EQ(run.exitCode, desktop::kExitOk);

    std::vector<Json::Value> scenes = ofType(run.events, "scene");
    ASSERT_FALSE(scenes.empty());
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i]["layer"] != "SKLoading") continue;
        ASSERT_LT(i + 1, scenes.size()) << "the run ends on the loader";
        EXPECT_NE(scenes[i + 1]["layer"], "SKLoading");
        EXPECT_LT(scenes[i + 1]["t"].asDouble() - scenes[i]["t"].asDouble(), 2.0) << "the loader waited";
    }
    EXPECT_EQ(scenes.back()["layer"], "VTMainScene");

    for (int tag = 103; tag <= 107; ++tag)
        EXPECT_TRUE(logged(run.events, "clicked tag:" + std::to_string(tag) + " ,")) << tag;
    for (SCENE_VALUE value :
         {SCENE_FLASHCARD, SCENE_FOLLOWREAD_MENU, SCENE_TEST, SCENE_PRACTICE, SCENE_SEESAW, SCENE_STORE}) {
        EXPECT_EQ(logged(run.events, "scene " + std::to_string(value) + " is not available"),
                  !SKLoading::canBuild(value))
            << value;
    }
    // Every ride answered its tap: a name sign's word, or for the snack store its click.
    for (const char* word :
         {"pubslide.wav", "pubswing.wav", "pubtrampoline.wav", "pubrollercoaster.wav", "pubmerrygoround.wav",
          "pubseesaw.wav", "pubferriswheel.wav", "pubbumpercars.wav", "pubballoon.wav"})
        EXPECT_TRUE(inOrder(run.events, {{"scene", "layer", "MainSence"}, {"audio", "file", word}})) << word;
    int cantOpen = 0;
    for (const Json::Value& e : ofType(run.events, "host"))
        cantOpen += e["method"] == "sendMSG_CantOpenScene";
    EXPECT_EQ(cantOpen, 2) << "the merry-go-round and the bumper cars";
    EXPECT_TRUE(ofType(run.events, "missing").empty());
}

}  // namespace
