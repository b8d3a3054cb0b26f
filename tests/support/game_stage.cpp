/*
 * Sets up a headless stage that builds the game's own delegate with a chosen feed address, and
 * steps it from the first surface past the intro video to the home scene's first frame.
 */
#include "support/game_stage.h"

#include "engine/base/task_queue.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/net/http_client.h"
#include "engine/scene/scene.h"
#include "host/NativeEntries.h"
#include "plugins/ads/PublicADS.h"
#include "shell/AppDelegate.h"

GameStage::Options GameStage::defaults(engine::Size screen) {
    Options options;
    options.screenPixels = screen;
    options.resourceRoot = MERRIVALE_SOURCE_DIR "/Resources/";
    return options;
}

GameStage::GameStage(const Options& options, const std::string& feedUrl)
    : HeadlessStage(options), screen_(options.screenPixels) {
    PublicADS::purgeSharedPublicADS();
    std::string url = feedUrl.empty() ? refusingFeed_.url("/api/app/resourcelist_ng.json?") : feedUrl;
    // The factory can run after this constructor has returned, so it captures the address by
    // value.
    engine::Platform::setApplicationFactory([url] { return new AppDelegate(url); });
}

// Answers still under way are delivered (as failures) before the engine is reset.
GameStage::~GameStage() {
    engine::HttpClient::shared().shutdown();
    engine::HttpClient::shared().waitForTransfers();
    // Draining comes after the wait because a transfer still running could queue its completion
    // behind the drain, leaving it to run in the next test.
    engine::completionQueue().drain();
    PublicADS::purgeSharedPublicADS();
}

void GameStage::launch() {
    engine::Platform::surfaceCreated(screen_);
}

void GameStage::startHome() {
    launch();
    nativePlayMovieEnd();
    frames(1);
}

engine::Node* GameStage::runningLayer() const {
    engine::Scene* scene = engine::Director::shared().runningScene();
    return scene ? scene->layer() : nullptr;
}
