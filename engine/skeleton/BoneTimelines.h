#pragma once

#include "engine/skeleton/Timeline.h"

namespace engine {

// Keys of one bone's values, which it tells apart by its kind
class BoneTimeline : public CurveTimeline {
public:
    uint64_t getPropertyId() const override { return propertyId(getKind(), uint64_t(bone)); }

    int bone;

protected:
    BoneTimeline(Kind kind, int index) : CurveTimeline(kind), bone(index) {}
};

// Keys of a bone's rotation, in degrees added to the setup rotation
class RotateTimeline : public BoneTimeline {
public:
    explicit RotateTimeline(int bone) : BoneTimeline(Kind::Rotate, bone) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    // The keyed rotation at time (relative to the setup pose); time at or after the first key
    float valueAt(float time) const;

    std::vector<float> angles;
};

// Keys of a bone's position or shear, added to the setup values
class TranslateTimeline : public BoneTimeline {
public:
    // Kind is Translate or Shear
    TranslateTimeline(Kind kind, int bone) : BoneTimeline(kind, bone) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;

    std::vector<float> xs, ys;
};

// Keys of a bone's scale, multiplying the setup scale
class ScaleTimeline : public BoneTimeline {
public:
    explicit ScaleTimeline(int bone) : BoneTimeline(Kind::Scale, bone) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;

    std::vector<float> xs, ys;
};

}  // namespace engine
