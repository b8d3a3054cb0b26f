#pragma once

#include <vector>

#include "engine/actions/action.h"

namespace engine {

// Composite actions start their steps themselves, on the node they run on, when the time reaches
// each step. A step may remove that node with cleanup (stopping the composite): the node stays
// alive to the end of the update, and the rest of the steps that the update's time reaches still run.

// Runs steps one after another; lasts the sum of their durations. Within one update every step that
// the elapsed time reaches runs, in order, instant and zero-length steps included. Null steps are
// left out. One step object may serve in several places, as long as they never run at the same time.
class Sequence : public IntervalAction {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    template <class... Steps>
    static Sequence* create(Steps*... steps) {
        return create(std::vector<FiniteTimeAction*>{steps...});
    }

    explicit Sequence(const std::vector<FiniteTimeAction*>& steps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    static float totalDuration(const std::vector<FiniteTimeAction*>& steps);

    std::vector<RefPtr<FiniteTimeAction>> steps_;
    std::vector<float> ends_;  // when each step ends, from the start of the sequence
    std::size_t next_ = 0;     // the first step not yet finished
    bool stepRunning_ = false;
    unsigned runs_ = 0;
};

// Runs an action `times` times in a row, restarting it each time; lasts times × its duration.
// A null action logs one line and does nothing.
class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, int times);
    Repeat(FiniteTimeAction* action, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<FiniteTimeAction> inner_;
    int times_;
    int cycle_ = 0;
    bool innerRunning_ = false;
    unsigned runs_ = 0;
};

// Runs an action again and again until stopped. Time left over at the end of a cycle goes to the
// next one. A body of zero length runs once a frame; a frame runs at most a bounded number of
// cycles, so a long frame never stalls. A null action logs one line and does nothing.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    explicit RepeatForever(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float) override {}

private:
    static constexpr int kMaxCyclesPerStep = 100;

    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0;
    bool firstTick_ = true;
    unsigned runs_ = 0;
};

}  // namespace engine
