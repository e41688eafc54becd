#include "engine/skeleton/ConstraintTimelines.h"

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// Blends a constraint value towards the keyed one
void blendValue(float& value, float setup, float keyed, float alpha, MixBlend blend) {
    if (blend == MixBlend::Setup)
        value = setup + (keyed - setup) * alpha;
    else
        value += (keyed - value) * alpha;
}

// Before the first key
void blendBefore(float& value, float setup, float alpha, MixBlend blend) {
    if (blend == MixBlend::Setup)
        value = setup;
    else if (blend == MixBlend::First)
        value += (setup - value) * alpha;
}

}  // namespace

void IkConstraintTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const AnimationEvent*>*,
                                 float alpha, MixBlend blend, MixDirection direction) const {
    IkConstraint& c = skeleton.getIkConstraints()[size_t(constraint)];
    const IkConstraintData& setup = *c.data;
    auto setSwitchesToSetup = [&] {
        c.bendDirection = setup.bendDirection;
        c.compress = setup.compress;
        c.stretch = setup.stretch;
    };
    if (time < times.front()) {
        if (blend == MixBlend::Setup || blend == MixBlend::First) {
            blendBefore(c.mix, setup.mix, alpha, blend);
            blendBefore(c.softness, setup.softness, alpha, blend);
            setSwitchesToSetup();
        }
        return;
    }
    const bool between = time < times.back();
    Span span{times.size() - 1, 0};
    if (between) span = findSpan(time);
    auto at = [&](auto field) {
        float from = keys[span.key].*field;
        return between ? from + (keys[span.key + 1].*field - from) * span.percent : from;
    };
    blendValue(c.mix, setup.mix, at(&Key::mix), alpha, blend);
    blendValue(c.softness, setup.softness, at(&Key::softness), alpha, blend);
    // The switches are stepped: the key at or before time holds
    const Key& held = keys[span.key];
    if (direction == MixDirection::In) {
        c.bendDirection = held.bendDirection;
        c.compress = held.compress;
        c.stretch = held.stretch;
    } else if (blend == MixBlend::Setup) {
        setSwitchesToSetup();
    }
}

void TransformConstraintTimeline::apply(Skeleton& skeleton, float, float time,
                                        std::vector<const AnimationEvent*>*, float alpha, MixBlend blend,
                                        MixDirection) const {
    TransformConstraint& c = skeleton.getTransformConstraints()[size_t(constraint)];
    const TransformConstraintData& setup = *c.data;
    if (time < times.front()) {
        blendBefore(c.rotateMix, setup.rotateMix, alpha, blend);
        blendBefore(c.translateMix, setup.translateMix, alpha, blend);
        blendBefore(c.scaleMix, setup.scaleMix, alpha, blend);
        blendBefore(c.shearMix, setup.shearMix, alpha, blend);
        return;
    }
    const bool between = time < times.back();
    Span span{times.size() - 1, 0};
    if (between) span = findSpan(time);
    auto at = [&](auto field) {
        float from = keys[span.key].*field;
        return between ? from + (keys[span.key + 1].*field - from) * span.percent : from;
    };
    blendValue(c.rotateMix, setup.rotateMix, at(&Key::rotate), alpha, blend);
    blendValue(c.translateMix, setup.translateMix, at(&Key::translate), alpha, blend);
    blendValue(c.scaleMix, setup.scaleMix, at(&Key::scale), alpha, blend);
    blendValue(c.shearMix, setup.shearMix, at(&Key::shear), alpha, blend);
}

void PathConstraintTimeline::apply(Skeleton& skeleton, float, float time,
                                   std::vector<const AnimationEvent*>*, float alpha, MixBlend blend,
                                   MixDirection) const {
    PathConstraint& c = skeleton.getPathConstraints()[size_t(constraint)];
    const PathConstraintData& setup = *c.data;
    float* value = &c.position;
    float setupValue = setup.position;
    if (getKind() == Kind::PathSpacing) {
        value = &c.spacing;
        setupValue = setup.spacing;
    } else if (getKind() == Kind::PathMix) {
        value = &c.rotateMix;
        setupValue = setup.rotateMix;
    }
    const bool mixes = getKind() == Kind::PathMix;
    if (time < times.front()) {
        blendBefore(*value, setupValue, alpha, blend);
        if (mixes) blendBefore(c.translateMix, setup.translateMix, alpha, blend);
        return;
    }
    const bool between = time < times.back();
    Span span{times.size() - 1, 0};
    if (between) span = findSpan(time);
    auto at = [&](const std::vector<float>& list) {
        float from = list[span.key];
        return between ? from + (list[span.key + 1] - from) * span.percent : from;
    };
    blendValue(*value, setupValue, at(values), alpha, blend);
    if (mixes) blendValue(c.translateMix, setup.translateMix, at(secondValues), alpha, blend);
}

}  // namespace engine
