/*
 * Keeps the pending bridge in a function-local static owner, which create fills, sharePlayer
 * reads, and moviePlayEnd or discardPending empties.
 */
#include "host/ANDROIDPlayMovie.h"

#include <memory>

#include "engine/core/director.h"
#include "host/JNItools.h"

namespace {
std::unique_ptr<ANDROIDPlayMovie>& pending() {
    static std::unique_ptr<ANDROIDPlayMovie> player;
    return player;
}
}  // namespace

ANDROIDPlayMovie::ANDROIDPlayMovie(engine::Scene* scene) : scene_(scene) {}

ANDROIDPlayMovie* ANDROIDPlayMovie::sharePlayer() {
    return pending().get();
}

ANDROIDPlayMovie* ANDROIDPlayMovie::create(engine::Scene* scene) {
    pending().reset(new ANDROIDPlayMovie(scene));
    return pending().get();
}

void ANDROIDPlayMovie::discardPending() {
    pending().reset();
}

void ANDROIDPlayMovie::PlayVideo() {
    JNItools::callJavaStaticVoidMathod("sendMSG_PlayVedio");
}

void ANDROIDPlayMovie::moviePlayEnd() {
    // Scene and bridge both move into locals before the scene runs, so sharePlayer already answers
    // null during runWithScene and a repeated end report starts nothing.
    engine::RefPtr<engine::Scene> scene = std::move(scene_);
    std::unique_ptr<ANDROIDPlayMovie> self = std::move(pending());  // freed when this call returns
    if (scene) engine::Director::shared().runWithScene(scene.get());
}
