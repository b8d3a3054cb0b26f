/*
 * Changes a node's position, scale, rotation, opacity or visibility as progress t runs to 1.
 * startWithTarget records the node's current value through the base class's target, and update
 * works out the new value from that record and t alone, not from the previous frame. Starting an
 * action again therefore records afresh, and update must not run before a start. The reverse
 * methods build new actions from the settings, without the recorded start.
 */
#include "engine/actions/interval_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {

float nonNegative(float duration) {
    // With this argument order NaN also becomes 0, since std::max returns its first argument when
    // the comparison is false.
    return std::max(0.0f, duration);
}

// From a to b; t = 1 gives b exactly, and an easing may take t outside [0, 1].
float lerp(float a, float b, float t) {
    // a + (b - a) can miss b through rounding: from 100000000 to 1 in floats, the difference
    // rounds to -100000000 and the sum is 0.
    return t == 1.0f ? b : a + (b - a) * t;
}
Point lerp(Point a, Point b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

}  // namespace

MoveTo* MoveTo::create(float duration, Point position) {
    return make<MoveTo>(duration, position);
}

MoveTo::MoveTo(float duration, Point position) : IntervalAction(nonNegative(duration)), end_(position) {}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->position();
}

void MoveTo::update(float t) {
    target_->setPosition(lerp(start_, end_, t));
}

MoveBy* MoveBy::create(float duration, Point offset) {
    return make<MoveBy>(duration, offset);
}

MoveBy::MoveBy(float duration, Point offset) : IntervalAction(nonNegative(duration)), offset_(offset) {}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->position();
}

void MoveBy::update(float t) {
    // Setting the position from start_ keeps rounding errors from adding up over frames, but it
    // also overwrites any move other code makes while this action runs.
    target_->setPosition(start_ + offset_ * t);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -offset_);
}

JumpBy* JumpBy::create(float duration, Point offset, float height, int jumps) {
    return make<JumpBy>(duration, offset, height, jumps);
}

JumpBy::JumpBy(float duration, Point offset, float height, int jumps)
    : IntervalAction(nonNegative(duration)), offset_(offset), height_(height), jumps_(std::max(0, jumps)) {}

void JumpBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->position();
}

// Each hop is a parabola that is 0 at both ends and peaks at height_ in the middle. With 2 jumps,
// t = 0.25 gives phase 0.5, f = 0.5 and hop = height_; t = 1 gives phase 2, f = 0 and no hop, so
// the node lands on the offset. With 0 jumps it slides straight.
void JumpBy::update(float t) {
    float phase = t * static_cast<float>(jumps_);
    float f = phase - std::floor(phase);
    float hop = height_ * 4 * f * (1 - f);
    target_->setPosition(start_ + Point(offset_.x * t, offset_.y * t + hop));
}

JumpBy* JumpBy::reverse() const {
    // The height keeps its sign, so the way back hops to the same side as the way out.
    return create(duration_, -offset_, height_, jumps_);
}

JumpTo* JumpTo::create(float duration, Point position, float height, int jumps) {
    return make<JumpTo>(duration, position, height, jumps);
}

JumpTo::JumpTo(float duration, Point position, float height, int jumps)
    : JumpBy(duration, Point(), height, jumps), end_(position) {}

// The base must start first, because it records start_. The offset is worked out on each start, so
// the inherited update lands on end_ from wherever the node is.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    offset_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return make<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return make<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : IntervalAction(nonNegative(duration)), endX_(scaleX), endY_(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return make<ScaleBy>(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return make<ScaleBy>(duration, factorX, factorY);
}

ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, 1, 1), factorX_(factorX), factorY_(factorY) {}

// The end scales passed to the base constructor are placeholders until this point. They depend on
// the start scales, so the base has to record those first. Restarting compounds: factor 1.5 takes
// a scale of 2 to 3, and a second run takes it to 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

RotateTo* RotateTo::create(float duration, float angle) {
    return make<RotateTo>(duration, angle);
}

RotateTo::RotateTo(float duration, float angle) : IntervalAction(nonNegative(duration)), angle_(angle) {}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
    // The turn that reaches the same heading the shorter way: within [-180, 180].
    turn_ = std::remainder(angle_ - start_, 360.0f);
}

void RotateTo::update(float t) {
    // The last step lands on the asked-for angle itself, which has the same heading as start + turn.
    target_->setRotation(t == 1.0f ? angle_ : start_ + turn_ * t);
}

RotateBy* RotateBy::create(float duration, float angle) {
    return make<RotateBy>(duration, angle);
}

RotateBy::RotateBy(float duration, float angle) : IntervalAction(nonNegative(duration)), angle_(angle) {}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    target_->setRotation(start_ + angle_ * t);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -angle_);
}

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    return make<FadeTo>(duration, opacity);
}

FadeTo::FadeTo(float duration, unsigned char opacity)
    : IntervalAction(nonNegative(duration)), end_(opacity) {}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->opacity();
}

// Rounding picks the nearest level, so halfway from 0 to 255 is 128 rather than 127. The clamp
// matters when an easing overshoots: t = 1.1 on the same fade gives about 281, and converting an
// out-of-range float to unsigned char is undefined.
void FadeTo::update(float t) {
    float value = std::round(lerp(start_, end_, t));
    target_->setOpacity(static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f)));
}

FadeIn* FadeIn::create(float duration) {
    return make<FadeIn>(duration);
}

FadeOut* FadeOut::create(float duration) {
    return make<FadeOut>(duration);
}

Blink* Blink::create(float duration, int times) {
    return make<Blink>(duration, times);
}

Blink::Blink(float duration, int times) : IntervalAction(nonNegative(duration)), times_(std::max(0, times)) {}

void Blink::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    originallyVisible_ = target->isVisible();
}

// The first half of each slice is flipped. With 2 blinks, t = 0.1 gives phase 0.2 and is flipped,
// while t = 0.3 gives 0.6 and is not. At t = 1 the phase is a whole number, whose fraction 0 would
// count as flipped, so the t < 1 test makes the blink end as it began.
void Blink::update(float t) {
    float phase = t * static_cast<float>(times_);
    bool flipped = times_ > 0 && t < 1.0f && phase - std::floor(phase) < 0.5f;
    target_->setVisible(flipped ? !originallyVisible_ : originallyVisible_);
}

void Blink::stop() {
    // Comes before the base stop because it still needs target_; a stop part-way through a flipped
    // half would otherwise leave the node that way.
    if (target_) target_->setVisible(originallyVisible_);
    IntervalAction::stop();
}

DelayTime* DelayTime::create(float duration) {
    return make<DelayTime>(duration);
}

DelayTime::DelayTime(float duration) : IntervalAction(nonNegative(duration)) {}

DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

FiniteTimeAction* actionOrNothing(FiniteTimeAction* action, const char* who) {
    if (action) return action;
    log("%s: no action given, doing nothing", who);
    return DelayTime::create(0);
}

}  // namespace engine
