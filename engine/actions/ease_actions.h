#pragma once

#include "engine/actions/action.h"

namespace engine {

// Runs an action with its time eased by the elastic in-out curve of the given period: it swings
// back past the start first and springs past the end before it settles there.
class EaseElasticInOut : public IntervalAction {
public:
    static constexpr float kDefaultPeriod = 0.3f;

    // A null action logs one line and does nothing; a period that is not positive uses the default.
    static EaseElasticInOut* create(FiniteTimeAction* action, float period = kDefaultPeriod);
    EaseElasticInOut(FiniteTimeAction* action, float period);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    // The curve itself: t = 0 and t = 1 (and anything outside (0, 1)) are left as they are.
    static float curve(float t, float period);

private:
    RefPtr<FiniteTimeAction> inner_;
    float period_;
};

}  // namespace engine
