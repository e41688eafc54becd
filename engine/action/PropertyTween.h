#pragma once

#include <cmath>

#include "engine/action/Action.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace engine {

// The node properties tweens drive, each read and written as floats so they interpolate alike
struct PositionProperty {
    using Value = Vec2;
    static Vec2 get(const Node& node) { return node.getPosition(); }
    static void set(Node& node, Vec2 value) { node.setPosition(value); }
};

struct ScaleProperty {
    using Value = Vec2;
    static Vec2 get(const Node& node) { return {node.getScaleX(), node.getScaleY()}; }
    static void set(Node& node, Vec2 value) { node.setScale(value.x, value.y); }
};

struct RotationProperty {
    using Value = float;
    static float get(const Node& node) { return node.getRotation(); }
    static void set(Node& node, float value) { node.setRotation(value); }
};

// Opacity is whole steps; an in-between value rounds to the nearest
struct OpacityProperty {
    using Value = float;
    static float get(const Node& node) { return node.getOpacity(); }
    static void set(Node& node, float value) {
        node.setOpacity(static_cast<uint8_t>(std::lround(std::fmin(std::fmax(value, 0.f), 255.f))));
    }
};

// std::lerp returns the end exactly at 1, so a finished tween sits on its end value
inline float interpolate(float from, float to, float t) {
    return std::lerp(from, to, t);
}
inline Vec2 interpolate(Vec2 from, Vec2 to, float t) {
    return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)};
}

// Drives one property of the target from its value at the start to an end worked out then.
// A relative tween also keeps what others changed in the property meanwhile, so several of them
// on one node at once add up; alone it lands exactly on its end
template <typename Property>
class PropertyTween : public ActionInterval {
public:
    using Value = typename Property::Value;

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = Property::get(*target);
        end_ = endFrom(start_);
        written_ = start_;
        othersChange_ = Value{};
    }

    void update(float progress) override { apply(progress, Value{}); }

protected:
    explicit PropertyTween(bool relative) : relative_(relative) {}

    virtual Value endFrom(const Value& start) const = 0;

    // Sets the property for this progress, moved by an extra offset (a jump's height)
    void apply(float progress, const Value& extra) {
        if (!target_) return;
        if (relative_) othersChange_ += Property::get(*target_) - written_;
        Property::set(*target_, interpolate(start_, end_, progress) + othersChange_ + extra);
        written_ = Property::get(*target_);
    }

    Value start_{};
    Value end_{};

private:
    bool relative_;
    Value written_{};
    Value othersChange_{};
};

}  // namespace engine
