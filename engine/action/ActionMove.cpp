/*
 * Creates straight moves and hops, each storing only an offset or a place from which endFrom()
 * gives the end point. JumpTo shares the arc and fields of JumpBy but reads amount_ as the place
 * to land.
 */
#include "engine/action/ActionMove.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy;
    action->initWithDuration(duration);
    action->delta_ = delta;
    action->autorelease();
    return action;
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo;
    action->initWithDuration(duration);
    action->position_ = position;
    action->autorelease();
    return action;
}

MoveTo* MoveTo::clone() const {
    return create(duration_, position_);
}

bool JumpBy::initWithJump(float duration, const Vec2& amount, float height, int jumps) {
    initWithDuration(duration);
    amount_ = amount;
    height_ = height;
    jumps_ = jumps;
    return true;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy;
    action->initWithJump(duration, delta, height, jumps);
    action->autorelease();
    return action;
}

JumpBy* JumpBy::clone() const {
    return create(duration_, amount_, height_, jumps_);
}

// Only the offset is negated; the height keeps its sign, so the way back arcs to the same side.
JumpBy* JumpBy::reverse() const {
    return create(duration_, -amount_, height_, jumps_);
}

void JumpBy::update(float progress) {
    // Each jump is a parabola over its share of the time, back to the ground at its end
    float phase = std::fmod(progress * jumps_, 1.0f);
    // With 2 jumps of height 50, progress 0.25 gives phase 0.5 and 50 * 4 * 0.5 * 0.5 = 50, the
    // top of the first arc. Progress 0.5 and 1 both give phase 0, so the arc adds nothing at a
    // landing or at the end.
    apply(progress, Vec2(0, height_ * 4 * phase * (1 - phase)));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo;
    action->initWithJump(duration, position, height, jumps);
    action->autorelease();
    return action;
}

// Needs its own clone, since JumpBy's would make a JumpBy that takes the stored place for an
// offset.
JumpTo* JumpTo::clone() const {
    return create(duration_, amount_, height_, jumps_);
}

}  // namespace engine
