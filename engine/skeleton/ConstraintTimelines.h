#pragma once

#include "engine/skeleton/Timeline.h"

namespace engine {

// Keys of an IK constraint's mix and softness (curved) and its switches (stepped)
class IkConstraintTimeline : public CurveTimeline {
public:
    struct Key {
        float mix = 1, softness = 0;
        int bendDirection = 1;
        bool compress = false, stretch = false;
    };

    explicit IkConstraintTimeline(int constraint)
        : CurveTimeline(Kind::IkConstraint), constraint(constraint) {}

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const AnimationEvent*>* events,
               float alpha, MixBlend blend, MixDirection direction) const override;
    uint64_t getPropertyId() const override {
        return propertyId(getKind(), uint64_t(constraint));
    }

    int constraint;
    std::vector<Key> keys;
};

// Keys of a transform constraint's four mixes
class TransformConstraintTimeline : public CurveTimeline {
public:
    struct Key {
        float rotate = 1, translate = 1, scale = 1, shear = 1;
    };

    explicit TransformConstraintTimeline(int constraint)
        : CurveTimeline(Kind::TransformConstraint), constraint(constraint) {}

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const AnimationEvent*>* events,
               float alpha, MixBlend blend, MixDirection direction) const override;
    uint64_t getPropertyId() const override {
        return propertyId(getKind(), uint64_t(constraint));
    }

    int constraint;
    std::vector<Key> keys;
};

// Keys of one value of a path constraint: kind PathPosition, PathSpacing, or PathMix (then
// the rotate mix in values and the translate mix in secondValues)
class PathConstraintTimeline : public CurveTimeline {
public:
    PathConstraintTimeline(Kind kind, int constraint) : CurveTimeline(kind), constraint(constraint) {}

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const AnimationEvent*>* events,
               float alpha, MixBlend blend, MixDirection direction) const override;
    uint64_t getPropertyId() const override {
        return propertyId(getKind(), uint64_t(constraint));
    }

    int constraint;
    std::vector<float> values, secondValues;
};

}  // namespace engine
