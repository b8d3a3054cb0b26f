#include "engine/actions/composite_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/interval_actions.h"

namespace engine {

namespace {

// Step boundaries computed from summed frame times land a hair off; this much counts as reached
// (far below one frame).
constexpr float kTimeEpsilon = 1e-5f;

// The fraction of a step of `length` seconds reached `into` seconds after it started.
float fraction(float into, float length) {
    return length > 0 ? into / length : 1.0f;
}

}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
    return make<Sequence>(steps);
}

float Sequence::totalDuration(const std::vector<FiniteTimeAction*>& steps) {
    float total = 0;
    for (FiniteTimeAction* step : steps)
        if (step) total += step->duration();
    return total;
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& steps) : IntervalAction(totalDuration(steps)) {
    float end = 0;
    for (FiniteTimeAction* step : steps) {
        if (!step) continue;
        end += step->duration();
        steps_.emplace_back(step);
        ends_.push_back(end);
    }
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    next_ = 0;
    stepRunning_ = false;
    ++runs_;
}

void Sequence::update(float t) {
    // The action manager keeps the node alive through this update even if a step removes it, and
    // stopping this sequence clears target_: later steps still run on the node.
    Node* node = target_;
    const unsigned run = runs_;
    const float time = t * duration_;
    while (next_ < steps_.size()) {
        FiniteTimeAction* step = steps_[next_].get();
        if (!stepRunning_) {
            step->startWithTarget(node);
            stepRunning_ = true;
        }
        const float start = next_ == 0 ? 0 : ends_[next_ - 1];
        if (time + kTimeEpsilon < ends_[next_]) {
            step->update(fraction(time - start, ends_[next_] - start));
            // Stopped by an earlier step of this update: nothing will stop this one later.
            if (!target_ && runs_ == run && stepRunning_) {
                stepRunning_ = false;
                step->stop();
            }
            return;
        }
        step->update(1);
        if (runs_ != run) return;  // the step ran this sequence again: the new run has taken over
        if (stepRunning_) {
            stepRunning_ = false;
            step->stop();
        }
        ++next_;
    }
}

void Sequence::stop() {
    if (stepRunning_) {
        stepRunning_ = false;
        steps_[next_]->stop();
    }
    IntervalAction::stop();
}

Repeat* Repeat::create(FiniteTimeAction* action, int times) {
    return make<Repeat>(action, times);
}

Repeat::Repeat(FiniteTimeAction* action, int times)
    : IntervalAction(0), inner_(actionOrNothing(action, "Repeat")), times_(std::max(0, times)) {
    duration_ = inner_->duration() * static_cast<float>(times_);
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    cycle_ = 0;
    innerRunning_ = false;
    ++runs_;
}

void Repeat::update(float t) {
    Node* node = target_;
    const unsigned run = runs_;
    const float length = inner_->duration();
    const float time = t * duration_;
    while (cycle_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(node);
            innerRunning_ = true;
        }
        const float start = static_cast<float>(cycle_) * length;
        if (time + kTimeEpsilon < start + length) {
            inner_->update(fraction(time - start, length));
            if (!target_ && runs_ == run && innerRunning_) {
                innerRunning_ = false;
                inner_->stop();
            }
            return;
        }
        inner_->update(1);
        if (runs_ != run) return;
        if (innerRunning_) {
            innerRunning_ = false;
            inner_->stop();
        }
        ++cycle_;
        if (!target_) return;  // stopped by its own step: no further cycles
    }
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    IntervalAction::stop();
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return make<RepeatForever>(action);
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(actionOrNothing(action, "RepeatForever")) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    ++runs_;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
    } else {
        elapsed_ += dt;
    }
    Node* node = target_;
    const unsigned run = runs_;
    const double length = inner_->duration();
    for (int cycles = 1;; ++cycles) {
        if (length > 0 && elapsed_ + kTimeEpsilon < length) {
            inner_->update(static_cast<float>(elapsed_ / length));
            return;
        }
        inner_->update(1);
        if (runs_ != run || !target_) return;  // a step stopped or restarted this loop
        inner_->stop();
        inner_->startWithTarget(node);
        if (length <= 0) return;  // a zero-length body runs once a frame
        elapsed_ = std::max(0.0, elapsed_ - length);
        if (cycles == kMaxCyclesPerStep) elapsed_ = std::fmod(elapsed_, length);
    }
}

}  // namespace engine
