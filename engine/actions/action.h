#pragma once

#include "engine/base/ref.h"

namespace engine {

class Node;

// An action changes a node over time. Running it on a node prepares it (captures its start
// values); its first step comes with the next scheduler update, with no time passed.
class Action : public Ref {
public:
    static constexpr int kNoTag = -1;

    // Prepares the action to run on `target`; a stored action started again restarts from its beginning.
    virtual void startWithTarget(Node* target);
    // Called when the action is done or removed.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Applies the action at normalised time t in [0, 1] (easings may leave that range).
    virtual void update(float t) = 0;
    // A new action that undoes this one, or null where the action has no reverse.
    virtual Action* reverse() const { return nullptr; }

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // the action manager holds the target while the action runs

private:
    int tag_ = kNoTag;
};

// An action with a known duration.
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float duration_;
};

// An action that runs over its duration: t goes from 0 to 1.
class IntervalAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    void step(float dt) override;
    float elapsed() const { return static_cast<float>(elapsed_); }

protected:
    explicit IntervalAction(float duration) : FiniteTimeAction(duration) {}

private:
    // Summed in double: float sums of 1/60 s fall short of round durations (2 s would take 121 frames).
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// An action that happens at once, on its first step.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

protected:
    InstantAction() : FiniteTimeAction(0) {}

private:
    bool done_ = false;
};

}  // namespace engine
