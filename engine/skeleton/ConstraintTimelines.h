#pragma once

#include "engine/skeleton/Timeline.h"

namespace engine {

// Keys of one constraint's values, which it tells apart by its kind
class ConstraintTimeline : public CurveTimeline {
public:
    uint64_t getPropertyId() const override { return propertyId(getKind(), uint64_t(constraint)); }

    int constraint;

protected:
    ConstraintTimeline(Kind kind, int index) : CurveTimeline(kind), constraint(index) {}
};

// Keys of an IK constraint's mix and softness (curved) and its switches (stepped)
class IkConstraintTimeline : public ConstraintTimeline {
public:
    struct Key {
        float mix = 1, softness = 0;
        int bendDirection = 1;
        bool compress = false, stretch = false;
    };

    explicit IkConstraintTimeline(int constraint)
        : ConstraintTimeline(Kind::IkConstraint, constraint) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    std::vector<Key> keys;
};

// Keys of a transform constraint's four mixes
class TransformConstraintTimeline : public ConstraintTimeline {
public:
    struct Key {
        float rotate = 1, translate = 1, scale = 1, shear = 1;
    };

    explicit TransformConstraintTimeline(int constraint)
        : ConstraintTimeline(Kind::TransformConstraint, constraint) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    std::vector<Key> keys;
};

// Keys of one value of a path constraint: kind PathPosition, PathSpacing, or PathMix (then
// the rotate mix in values and the translate mix in secondValues)
class PathConstraintTimeline : public ConstraintTimeline {
public:
    PathConstraintTimeline(Kind kind, int constraint) : ConstraintTimeline(kind, constraint) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    std::vector<float> values, secondValues;
};

}  // namespace engine
