#pragma once

#include <vector>

#include "engine/actions/action.h"
#include "engine/assets/sprite_frame.h"

namespace engine {

class Sprite;

// An ordered list of sprite frames, each shown for the same delay. A frame may appear several
// times and in any order.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    Animation(const std::vector<SpriteFrame*>& frames, float delayPerFrame);

    // Null frames (a frame the package lacks) are left out.
    void addFrame(SpriteFrame* frame);
    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    float totalDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_;
};

// Plays an animation on a sprite: the first frame at once, each frame for the animation's delay,
// count × delay in all. It ends showing the last frame and never puts the earlier frame back.
// Run on a node that is not a sprite, it logs one line and only waits out its duration.
class Animate : public IntervalAction {
public:
    static Animate* create(Animation* animation);
    explicit Animate(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animation* animation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;  // the target, when it is a sprite
    int shown_ = -1;            // the frame index on show, -1 before the first
};

}  // namespace engine
