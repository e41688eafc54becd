#pragma once

#include "engine/action/PropertyTween.h"

namespace engine {

// Turns to an angle in degrees the short way round, ending exactly on that angle
class RotateTo : public PropertyTween<RotationProperty> {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    RotateTo() : PropertyTween(false) {}
    float endFrom(const float&) const override { return degrees_; }

private:
    float degrees_ = 0;
};

// Turns by an angle in degrees, clockwise when positive; several at once on one node add up
class RotateBy : public PropertyTween<RotationProperty> {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    RotateBy() : PropertyTween(true) {}
    float endFrom(const float& start) const override { return start + degrees_; }

private:
    float degrees_ = 0;
};

}  // namespace engine
