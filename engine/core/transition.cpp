#include "engine/core/transition.h"

#include <algorithm>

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
    if (in_) in_->onEnter();
    schedule("transition", [this](float dt) { tick(dt); });
}

void TransitionFade::tick(float dt) {
    elapsed_ += dt;
    if (finished_ || elapsed_ + 1e-6f < duration_) return;
    finished_ = true;
    unschedule("transition");
    if (in_) Director::shared().replaceScene(in_.get());
}

void TransitionFade::onExit() {
    Scene::onExit();
    Director::shared().touchDispatcher().setDispatchEnabled(true);
    if (out_ && out_->isRunning()) {
        out_->onExit();
        out_->cleanup();
    }
    out_.reset();
}

}  // namespace engine
