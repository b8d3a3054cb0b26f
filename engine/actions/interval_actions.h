#pragma once

#include "engine/actions/action.h"
#include "engine/base/geometry.h"

namespace engine {

// Actions that change one property of their node over their duration. Each captures its start
// value when it starts (when run, or when a sequence reaches it) and ends exactly on its end value.
// A negative duration counts as 0.

// Moves to an absolute position.
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, Point position);
    MoveTo(float duration, Point position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Point start_;
    Point end_;
};

// Moves by an offset from the start position.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, Point offset);
    MoveBy(float duration, Point offset);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* reverse() const override;

private:
    Point start_;
    Point offset_;
};

// Hops by an offset: x = offset.x·t, y = offset.y·t + height·4·f·(1 − f) with f = frac(t·jumps).
class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float duration, Point offset, float height, int jumps);
    JumpBy(float duration, Point offset, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* reverse() const override;

protected:
    Point start_;
    Point offset_;
    float height_;
    int jumps_;
};

// Hops to an absolute position.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Point position, float height, int jumps);
    JumpTo(float duration, Point position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* reverse() const override { return nullptr; }

private:
    Point end_;
};

// Scales both axes from their current values to the given ones.
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

// Multiplies both axes' current scales by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

private:
    float factorX_, factorY_;
};

// Turns to an absolute angle in degrees, the shorter way round.
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float angle);
    RotateTo(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0;
    float turn_ = 0;
    float angle_;
};

// Turns by an angle in degrees; the node's rotation keeps adding up, with no wrap.
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float angle);
    RotateBy(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* reverse() const override;

private:
    float start_ = 0;
    float angle_;
};

// Changes the opacity (0 … 255) to a value.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, unsigned char opacity);
    FadeTo(float duration, unsigned char opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    unsigned char start_ = 255;
    unsigned char end_;
};

// Fades to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades to transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Toggles visibility `times` times within the duration: each of the `times` slices starts with the
// visibility flipped and ends with it as it was. Stopping restores the visibility it started with.
class Blink : public IntervalAction {
public:
    static Blink* create(float duration, int times);
    Blink(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int times_;
    bool originallyVisible_ = true;
};

// Waits; a wait of 0 s ends on its first step.
class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);
    explicit DelayTime(float duration);
    void update(float) override {}
    DelayTime* reverse() const override;
};

// `action` itself, or, after one log line naming `who`, a wait of 0 s standing in for a missing one.
FiniteTimeAction* actionOrNothing(FiniteTimeAction* action, const char* who);

}  // namespace engine
