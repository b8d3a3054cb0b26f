#include "shell/AppDelegate.h"

#include "engine/audio/audio_player.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "home/VTMainScene.h"
#include "host/ANDROIDPlayMovie.h"
#include "plugins/ads/PublicADS.h"

using namespace engine;

bool AppDelegate::applicationDidFinishLaunching() {
    Director& director = Director::shared();
    director.attachView(Platform::surfaceSize());
    director.setDisplayStats(false);
    director.setDesignResolution({1280, 768});
    director.setAnimationInterval(1.0 / 60);

    // The recommendation feed is fetched in the background while the home scene is built.
    if (feedUrl_.empty()) {
        log("recommendation feed: off, no request is sent");
    } else {
        PublicADS* ads = PublicADS::sharedPublicADS();
        ads->setAdsUrl(feedUrl_.c_str());
        ads->setRequestData(341, "plinkor", 1, 5, -1);
        ads->setDisplayOrder(1);
        ads->getAds();
    }

    // The home scene waits behind the intro video; no scene runs until the video has ended.
    Scene* home = VTMainScene::scene();
    ANDROIDPlayMovie::create(home)->PlayVideo();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::shared().pause();
    log("##applicationDidEnterBackground");
    AudioPlayer::shared().pauseMusic();
    AudioPlayer::shared().stopAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::shared().resume();
    log("##applicationWillEnterForeground");
    AudioPlayer::shared().resumeMusic();
}
