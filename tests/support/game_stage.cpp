#include "support/game_stage.h"

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "host/NativeEntries.h"
#include "shell/AppDelegate.h"

GameStage::Options GameStage::defaults(engine::Size screen) {
    Options options;
    options.screenPixels = screen;
    options.resourceRoot = MERRIVALE_SOURCE_DIR "/Resources/";
    return options;
}

GameStage::GameStage(const Options& options) : HeadlessStage(options), screen_(options.screenPixels) {
    engine::Platform::setApplicationFactory([] { return new AppDelegate; });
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
