#pragma once

#include "engine/scene/scene.h"

namespace engine {

// Fades from the running scene to another through a colour (black by default): the outgoing scene
// fades out in the first half and the incoming one in during the second. The outgoing scene leaves
// the stage when the fade starts (as in a replace without a transition) and shows, still, while it
// fades out; halfway it is let go, and then the incoming scene enters the stage. No touches are
// dispatched meanwhile.
class TransitionFade : public Scene {
public:
    TransitionFade(float duration, Scene* incoming, Color3B through = {0, 0, 0});

    bool isTransition() const override { return true; }
    Scene* incoming() const { return in_.get(); }
    Scene* outgoing() const { return out_.get(); }
    // 0 ... 1 over the duration.
    float progress() const;
    Color3B throughColor() const { return through_; }

    void onEnter() override;
    void onExit() override;

private:
    void tick(float dt);

    float duration_;
    float elapsed_ = 0;
    bool halfway_ = false;
    bool finished_ = false;
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    Color3B through_;
};

}  // namespace engine
