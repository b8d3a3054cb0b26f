#include "engine/core/transition.h"

#include <algorithm>

#include "engine/base/ref.h"
#include "engine/core/director.h"

namespace engine {

TransitionFade::TransitionFade(float duration, Scene* incoming, Color3B through)
    : duration_(duration), in_(incoming), out_(Director::shared().runningScene()), through_(through) {}

float TransitionFade::progress() const {
    return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::shared().touchDispatcher().setDispatchEnabled(false);
    schedule("transition", [this](float dt) { tick(dt); });
}

void TransitionFade::tick(float dt) {
    elapsed_ += dt;
    // Halfway, on the full colour: the outgoing scene (off the stage since the fade began) is let
    // go, then the incoming one enters and fades in.
    if (!halfway_ && elapsed_ + 1e-6f >= duration_ / 2) {
        halfway_ = true;
        Director::releaseScene(out_, ReleasePool::shared().size());
        if (in_) in_->onEnter();
    }
    if (finished_ || elapsed_ + 1e-6f < duration_) return;
    finished_ = true;
    unschedule("transition");
    if (in_) Director::shared().replaceScene(in_.get());
}

void TransitionFade::onExit() {
    Scene::onExit();
    Director::shared().touchDispatcher().setDispatchEnabled(true);
    out_.reset();
    // Replaced by another scene before the fade finished: the incoming scene leaves with it.
    if (!finished_ && in_ && in_->isRunning()) {
        in_->onExit();
        in_->cleanup();
    }
}

}  // namespace engine
