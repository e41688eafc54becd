#pragma once

#include "engine/action/PropertyTween.h"

namespace engine {

// Scales to the given x and y scale
class ScaleTo : public PropertyTween<ScaleProperty> {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }

protected:
    ScaleTo() : PropertyTween(false) {}
    Vec2 endFrom(const Vec2&) const override { return scale_; }

private:
    Vec2 scale_;
};

// Multiplies the scale at the start by the given factors. Several at once on one node add
// their changes
class ScaleBy : public PropertyTween<ScaleProperty> {
public:
    static ScaleBy* create(float duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

protected:
    ScaleBy() : PropertyTween(true) {}
    Vec2 endFrom(const Vec2& start) const override {
        return {start.x * factor_.x, start.y * factor_.y};
    }

private:
    Vec2 factor_;
};

}  // namespace engine
