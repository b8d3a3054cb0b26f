/*
 * Runs the game on a GameStage and checks what launching, pausing and closing do, with the test
 * playing the host by calling the native entry functions itself. Launching builds the home scene
 * but leaves it held by the ANDROIDPlayMovie bridge, so no scene runs until an entry function
 * starts one. Where the order of steps matters, a lambda registered as the video method samples
 * the state at the moment the game calls it. The last test checks how screen touches map to canvas
 * points.
 */
#include "shell/AppDelegate.h"

#include <gtest/gtest.h>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "home/VTMainScene.h"
#include "host/ANDROIDPlayMovie.h"
#include "host/HostClasses.h"
#include "host/NativeEntries.h"
#include "plugins/ads/PublicADS.h"
#include "support/game_stage.h"
#include "support/http_test_server.h"

using engine::Director;

namespace {

TEST(StartUp, TheVideoIsAskedForAfterTheHomeSceneIsBuiltAndNothingRunsUntilItEnds) {
    GameStage stage;
    bool homeBuiltFirst = false;
    // Registered before launch because the call arrives during it. A check made after launch could
    // show that the scene and the video request both happened, but not which came first.
    stage.host().registerMethod(host::kActivityClass, "sendMSG_PlayVedio", "()V", [&](const auto&) {
        homeBuiltFirst = ANDROIDPlayMovie::sharePlayer() != nullptr &&
                         engine::SpriteFrameCache::shared().spriteFrameByName("btn0begin.png") != nullptr;
        return false;
    });
    stage.launch();
    EXPECT_TRUE(homeBuiltFirst);
    EXPECT_EQ(stage.hostCallCount("sendMSG_PlayVedio"), 1);
    EXPECT_FALSE(Director::shared().displayStats());
    EXPECT_DOUBLE_EQ(Director::shared().animationInterval(), 1.0 / 60);

    // Three seconds of stage time pass without an end report and the home scene is still held, so
    // time alone does not start it within that span.
    stage.wait(3);
    EXPECT_EQ(Director::shared().runningScene(), nullptr);

    nativePlayMovieEnd();
    EXPECT_TRUE(stage.logged("########ANDROIDPlayMovie  removeMoviePlayer"));
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
    EXPECT_EQ(ANDROIDPlayMovie::sharePlayer(), nullptr) << "the bridge is discarded";
    nativePlayMovieEnd();  // a second report finds no bridge and changes nothing
    EXPECT_EQ(stage.sceneChanges().size(), 1u);
}

TEST(StartUp, TheFeedIsConfiguredAndItsFetchStartedBeforeTheHomeSceneIsBuilt) {
    testsupport::HttpTestServer server;
    GameStage stage(GameStage::defaults(), server.url("/api/app/resourcelist_ng.json?"));
    bool fetchStartedFirst = false;
    // The fetch's log line is looked for from inside the video call, which proves it was written
    // before the video was asked for.
    stage.host().registerMethod(host::kActivityClass, "sendMSG_PlayVedio", "()V", [&](const auto&) {
        fetchStartedFirst =
            stage.logged("jni/../../Classes/plugins/ads/PublicADS(118)-getAds_thread_start:\n");
        return false;
    });
    stage.launch();
    EXPECT_TRUE(fetchStartedFirst);
    PublicADS* ads = PublicADS::sharedPublicADS();
    EXPECT_EQ(ads->getAdsURL(), server.url("/api/app/resourcelist_ng.json?"));
    EXPECT_STREQ(ads->getRequestData(),
                 "appId=341&fetchGroup=1&categoryName=plinkor&resourceType=5&pageFetchId=-1");
    EXPECT_EQ(ads->getDisplayOrder(), 1);
    stage.frames(1);
    // An ASSERT, since the next line indexes the first request and there would be none to read if
    // nothing had arrived.
    ASSERT_EQ(server.received().size(), 1u) << "the fetch ran without waiting for the video";
    EXPECT_EQ(server.received()[0].method, "POST");

    // Without an address of its own the game asks its own feed, over https.
    EXPECT_EQ(std::string(AppDelegate::kFeedUrl).rfind("https://", 0), 0u);
    EXPECT_NE(std::string(AppDelegate::kFeedUrl).find("/api/app/resourcelist_ng.json?"), std::string::npos);
}

TEST(StartUp, AMissingVideoMethodIsLoggedAndLaunchingStillSucceeds) {
    GameStage stage;
    // No handler is registered here, so the lookup of the video method fails. The attempt is still
    // recorded, with found false, and the home scene stays held.
    stage.launch();
    EXPECT_TRUE(stage.logged("jni:此方法不存在"));
    EXPECT_EQ(stage.hostCalls().at(0).method, "sendMSG_PlayVedio");
    EXPECT_FALSE(stage.hostCalls().at(0).found);
    EXPECT_EQ(Director::shared().runningScene(), nullptr);
}

TEST(StartUp, FinishedLaunchingRunsOncePerProcess) {
    GameStage stage;
    stage.launch();
    stage.launch();  // the surface is made again
    // The count covers both launches, so the second one asked for no video.
    EXPECT_EQ(stage.hostCallCount("sendMSG_PlayVedio"), 1);
}

TEST(StartUp, NativeCallbackRunsANewHomeSceneInsteadOfTheHeldOne) {
    GameStage stage;
    stage.launch();
    nativeCallback();
    EXPECT_TRUE(stage.logged("--------Merrivale_nativeCallback!!"));
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
    EXPECT_NE(ANDROIDPlayMovie::sharePlayer(), nullptr) << "the held scene was not the one run";
    nativeCallback();  // again while a scene runs: the new home replaces it at the next frame
    stage.frames(1);
    // One entry is the scene the first callback ran, the other is its replacement.
    EXPECT_EQ(stage.sceneChanges().size(), 2u);
}

TEST(Lifecycle, BackgroundPausesEverythingAndForegroundResumesWithoutReplayingEffects) {
    GameStage stage;
    stage.startHome();
    // A track has to be playing already, or there would be no music state to go to Paused and
    // back.
    engine::AudioPlayer::shared().playMusic("s82backgroundmusic.mp3", true);
    engine::Node* panel = stage.layer<VTMainScene>()->panel();
    stage.frames(5);
    engine::Point before = panel->position();
    // Counted before the pause, so an effect started again on resuming would raise the number.
    size_t effectsBefore = stage.effectsPlayed().size();

    stage.background();
    EXPECT_TRUE(Director::shared().isPaused());
    EXPECT_TRUE(stage.logged("##applicationDidEnterBackground"));
    EXPECT_EQ(stage.audio().musicState(), engine::RecordingAudioBackend::MusicState::Paused);
    EXPECT_TRUE(stage.audio().playingEffects().empty());
    stage.wait(2);
    EXPECT_EQ(panel->position(), before) << "nothing moves while paused";

    stage.foreground();
    EXPECT_TRUE(stage.logged("##applicationWillEnterForeground"));
    EXPECT_EQ(stage.audio().musicState(), engine::RecordingAudioBackend::MusicState::Playing);
    // The two frames are stepped separately on purpose. The first takes a step of 0 s, so the two
    // seconds spent paused do not turn into a jump, and the second must move the panel again.
    stage.frames(1);
    EXPECT_EQ(panel->position(), before) << "the first frame after resuming advances by 0 s";
    stage.frames(1);
    EXPECT_NE(panel->position(), before);
    EXPECT_EQ(stage.effectsPlayed().size(), effectsBefore) << "no effect is restarted";
}

TEST(Lifecycle, BackgroundDuringTheVideoLeavesTheHeldHomeSceneToRunLater) {
    GameStage stage;
    stage.launch();
    // No scene is running yet, so this pause and resume must neither start the held scene nor drop
    // it.
    stage.background();
    stage.foreground();
    nativePlayMovieEnd();
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
}

TEST(Lifecycle, TheBackKeyAsksForTheExitDialogAndTheAnswersCloseOrCarryOn) {
    GameStage stage;
    stage.startHome();
    stage.back();
    EXPECT_EQ(stage.hostCallCount("sendMSG_ColoseAPPDialog"), 1);
    EXPECT_EQ(stage.hostCalls().back().cls, host::kActivityClass);
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");

    // The test pauses the director itself, so that the cancel answer has something to resume.
    Director::shared().pause();
    nativeCancleCloseApp();
    EXPECT_FALSE(Director::shared().isPaused());
    nativeCancleCloseApp();  // resuming what is not paused is harmless
    // A separate entry point from the one above, differing only in the case of one letter. Neither
    // it nor nativeisPad may end the director or change the scene.
    nativecancleCloseApp();
    nativeisPad(true);
    stage.frames(2);
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
    EXPECT_FALSE(Director::shared().hasEnded());

    nativeCloseApp();
    EXPECT_TRUE(Director::shared().hasEnded());
}

TEST(Lifecycle, TheMainClassCloseEntryEndsTheDirectorToo) {
    GameStage stage;
    stage.startHome();
    nativecloseApp();
    EXPECT_TRUE(Director::shared().hasEnded());
}

// A layer that notes where its touches arrive.
class TouchProbe : public engine::Layer {
public:
    TouchProbe() { setTouchEnabled(true); }
    bool touchBegan(engine::Touch* touch) override {
        seen = touch->location();
        return false;
    }
    // Starts outside the canvas, so a touch that never arrives cannot match an expected point.
    engine::Point seen{-1, -1};
};

TEST(ExactFit, TheCentreOfA1920x1080ScreenArrivesAtTheCanvasCentre) {
    GameStage stage(GameStage::defaults({1920, 1080}));
    stage.launch();
    auto* probe = engine::make<TouchProbe>();
    engine::Scene* scene = engine::make<engine::Scene>();
    scene->addChild(probe);
    // Nothing is running after launch, as the home scene is still held for the video, so the
    // probe's scene can be run directly.
    Director::shared().runWithScene(scene);
    // Each axis scales on its own: 960 * 1280 / 1920 = 640 across and 540 * 768 / 1080 = 384 up.
    Director::shared().touchBegan(1, {960, 540});
    EXPECT_FLOAT_EQ(probe->seen.x, 640);
    EXPECT_FLOAT_EQ(probe->seen.y, 384);
    // The centre would look the same if y were not flipped, so a corner is tried too: screen y 0
    // is the top edge and arrives as canvas y 768.
    Director::shared().touchBegan(2, {1920, 0});
    EXPECT_FLOAT_EQ(probe->seen.x, 1280);
    EXPECT_FLOAT_EQ(probe->seen.y, 768);
}

}  // namespace
