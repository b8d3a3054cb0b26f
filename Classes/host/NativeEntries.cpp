/*
 * Passes the host's calls on to the director or to the pending movie bridge, keeping no state of
 * its own.
 */
#include "host/NativeEntries.h"

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "home/VTMainScene.h"
#include "host/ANDROIDPlayMovie.h"

using engine::Director;

void nativePlayMovieEnd() {
    engine::log("########ANDROIDPlayMovie  removeMoviePlayer");
    // With no bridge pending, as after discardPending, the report is logged and nothing else
    // happens.
    if (ANDROIDPlayMovie* player = ANDROIDPlayMovie::sharePlayer()) player->moviePlayEnd();
}

void nativeCallback() {
    Director::shared().runWithScene(VTMainScene::scene());
    engine::log("--------Merrivale_nativeCallback!!");
}

void nativeCloseApp() {
    Director::shared().end();
}

void nativecloseApp() {
    Director::shared().end();
}

void nativeCancleCloseApp() {
    Director::shared().resume();
}

void nativecancleCloseApp() {}

void nativeisPad(bool) {}
