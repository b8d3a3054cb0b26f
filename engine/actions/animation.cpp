/*
 * Turns the normalised time of a running action into an index in a list of sprite frames, and
 * touches the sprite only when that index changes.
 */
#include "engine/actions/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/sprite.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame) {
    return make<Animation>(frames, delayPerFrame);
}

Animation::Animation(const std::vector<SpriteFrame*>& frames, float delayPerFrame)
    : delay_(std::max(0.0f, delayPerFrame)) {
    for (SpriteFrame* frame : frames) addFrame(frame);
}

void Animation::addFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

Animate* Animate::create(Animation* animation) {
    return make<Animate>(animation);
}

// The duration is fixed here but update reads the frame list live, so frames added later squeeze
// into the same total time. A null animation becomes an empty one, which update skips.
Animate::Animate(Animation* animation)
    : IntervalAction(animation ? animation->totalDuration() : 0),
      animation_(animation ? animation : Animation::create({}, 0)) {}

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Without this, a one-frame animation run again would not set its frame.
    shown_ = -1;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) log("Animate: the node running it is not a sprite");
}

void Animate::update(float t) {
    const auto& frames = animation_->frames();
    if (!sprite_ || frames.empty()) return;
    // Frame i is due at i × delay; a hair of slack keeps summed frame times from showing it a frame late.
    const int count = static_cast<int>(frames.size());
    const int due = static_cast<int>(std::floor(t * static_cast<float>(count) + 1e-4f));
    // With 4 frames, t = 0.5 gives 2; t = 1 gives 4, held to 3, the last frame. An easing's t
    // below 0 stays on frame 0.
    const int index = std::clamp(due, 0, count - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite_->setDisplayFrame(frames[static_cast<size_t>(index)].get());
}

}  // namespace engine
