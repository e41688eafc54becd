#pragma once

#include "engine/skeleton/Timeline.h"

namespace engine {

// Keys of a bone's rotation, in degrees added to the setup rotation
class RotateTimeline : public CurveTimeline {
public:
    explicit RotateTimeline(int bone) : CurveTimeline(Kind::Rotate), bone(bone) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    uint64_t getPropertyId() const override { return propertyId(getKind(), uint64_t(bone)); }
    // The keyed rotation at time (relative to the setup pose); time at or after the first key
    float valueAt(float time) const;

    int bone;
    std::vector<float> angles;
};

// Keys of a bone's position or shear, added to the setup values
class TranslateTimeline : public CurveTimeline {
public:
    // Kind is Translate or Shear
    TranslateTimeline(Kind kind, int bone) : CurveTimeline(kind), bone(bone) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    uint64_t getPropertyId() const override { return propertyId(getKind(), uint64_t(bone)); }

    int bone;
    std::vector<float> xs, ys;
};

// Keys of a bone's scale, multiplying the setup scale
class ScaleTimeline : public CurveTimeline {
public:
    explicit ScaleTimeline(int bone) : CurveTimeline(Kind::Scale), bone(bone) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    uint64_t getPropertyId() const override { return propertyId(getKind(), uint64_t(bone)); }

    int bone;
    std::vector<float> xs, ys;
};

}  // namespace engine
