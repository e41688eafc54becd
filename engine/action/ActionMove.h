#pragma once

#include "engine/action/PropertyTween.h"

namespace engine {

// Moves by an offset; several at once on one node add up
class MoveBy : public PropertyTween<PositionProperty> {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy() : PropertyTween(true) {}
    Vec2 endFrom(const Vec2& start) const override { return start + delta_; }

private:
    Vec2 delta_;
};

// Moves to a position. It keeps what other moves add meanwhile, as a MoveBy does
class MoveTo : public PropertyTween<PositionProperty> {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // A move to a place has no way back without knowing where it started
    MoveTo* reverse() const override { return nullptr; }

protected:
    MoveTo() : PropertyTween(true) {}
    Vec2 endFrom(const Vec2&) const override { return position_; }

private:
    Vec2 position_;
};

// Hops along the way: jumps arcs of the given height, ending at start + delta
class JumpBy : public PropertyTween<PositionProperty> {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void update(float progress) override;

protected:
    JumpBy() : PropertyTween(true) {}
    bool initWithJump(float duration, const Vec2& amount, float height, int jumps);
    Vec2 endFrom(const Vec2& start) const override { return start + amount_; }

    // The offset for a JumpBy, the place for a JumpTo
    Vec2 amount_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

protected:
    JumpTo() = default;
    Vec2 endFrom(const Vec2&) const override { return amount_; }
};

}  // namespace engine
