#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/skeleton/Curve.h"

namespace engine {

class Skeleton;
struct AnimationEvent;

// How a timeline's value combines with what the property holds. Setup: mixed from the setup
// pose. First: mixed from the current value, and before the first key towards the setup
// pose. Replace: mixed from the current value. Add: added to it
enum class MixBlend { Setup, First, Replace, Add };
// Out while an animation fades out of a crossfade: switches (attachments, draw order, IK
// bend) then keep their setup values rather than the keyed ones
enum class MixDirection { In, Out };

// Before a timeline's first key its value goes back to the setup value, as far as the blend asks
void blendBeforeFirstKey(float& value, float setup, float alpha, MixBlend blend);

// Keys of one property. Times rise; a key's curve leads to the next key
class Timeline {
public:
    enum class Kind : uint8_t {
        Rotate,
        Translate,
        Scale,
        Shear,
        Attachment,
        Color,
        TwoColor,
        Deform,
        Event,
        DrawOrder,
        IkConstraint,
        TransformConstraint,
        PathPosition,
        PathSpacing,
        PathMix
    };

    virtual ~Timeline() = default;

    // Poses the skeleton at time, blended by alpha. Event timelines add the events keyed after
    // lastTime up to time; the others ignore lastTime
    virtual void apply(Skeleton& skeleton, float lastTime, float time,
                       std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
                       MixDirection direction) const = 0;

    // Timelines that pose the same property share it
    virtual uint64_t getPropertyId() const = 0;
    Kind getKind() const { return kind_; }
    float getLastTime() const { return times.empty() ? 0 : times.back(); }

    std::vector<float> times;

protected:
    explicit Timeline(Kind kind) : kind_(kind) {}
    static uint64_t propertyId(Kind kind, uint64_t target) {
        return (uint64_t(kind) << 56) | target;
    }

private:
    Kind kind_;
};

// A timeline whose values move between keys along curves
class CurveTimeline : public Timeline {
public:
    // curves[i] leads from key i to key i + 1
    std::vector<Curve> curves;

    // Between key and key + 1 (so not before the first key nor at or after the last): how far
    // along the curve the value is
    struct Span {
        size_t key = 0;
        float percent = 0;
    };
    Span findSpan(float time) const;
    // As findSpan, and the last key (percent 0) at or after it; not before the first key
    Span spanFrom(float time) const {
        return time < times.back() ? findSpan(time) : Span{times.size() - 1, 0};
    }

protected:
    using Timeline::Timeline;
};

}  // namespace engine
