#pragma once

#include <cstdint>

#include "engine/action/PropertyTween.h"

namespace engine {

// Fades to an opacity (0 to 255), rounding to the nearest step on the way and ending exactly on it
class FadeTo : public PropertyTween<OpacityProperty> {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }
    uint8_t getTargetOpacity() const { return opacity_; }

protected:
    FadeTo() : PropertyTween(false) {}
    bool initWithOpacity(float duration, uint8_t opacity);
    float endFrom(const float&) const override { return opacity_; }

private:
    uint8_t opacity_ = 0;
};

// Fades to fully opaque
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

// Fades to fully transparent
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

}  // namespace engine
