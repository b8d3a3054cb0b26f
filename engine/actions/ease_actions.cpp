/*
 * Plays another action along a bent time scale: update sends each progress value through curve and
 * hands the result to the inner action. The wrapper takes on the inner action's duration and
 * passes start and stop on to it. The curve leaves the range 0 to 1, so the inner action must
 * accept such values.
 */
#include "engine/actions/ease_actions.h"

#include <cmath>

#include "engine/actions/interval_actions.h"
#include "engine/base/log.h"

namespace engine {

namespace {

float positivePeriod(float period) {
    if (period > 0) return period;
    log("EaseElasticInOut: period %g is not positive, using %g", period, EaseElasticInOut::kDefaultPeriod);
    return EaseElasticInOut::kDefaultPeriod;
}

}  // namespace

EaseElasticInOut* EaseElasticInOut::create(FiniteTimeAction* action, float period) {
    return make<EaseElasticInOut>(action, period);
}

EaseElasticInOut::EaseElasticInOut(FiniteTimeAction* action, float period)
    : IntervalAction(0),
      inner_(actionOrNothing(action, "EaseElasticInOut")),
      period_(positivePeriod(period)) {
    duration_ = inner_->duration();
}

float EaseElasticInOut::curve(float t, float period) {
    if (t <= 0 || t >= 1) return t;
    const float u = 2 * t - 1;
    const float shift = period / 4;
    // The halves meet at t = 0.5 for any period: u is 0, wave is sin(-pi/2) = -1, and both
    // formulas give 0.5.
    const float wave = std::sin((u - shift) * 2 * static_cast<float>(M_PI) / period);
    if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * wave;
    return 0.5f * std::pow(2.0f, -10 * u) * wave + 1;
}

void EaseElasticInOut::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseElasticInOut::update(float t) {
    inner_->update(curve(t, period_));
}

void EaseElasticInOut::stop() {
    if (target_) inner_->stop();
    IntervalAction::stop();
}

}  // namespace engine
