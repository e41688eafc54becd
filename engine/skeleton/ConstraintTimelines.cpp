/*
 * Poses IK, transform and path constraints from their keys. Each apply takes the live constraint
 * by index and its setup values through data, deals with times before the first key separately,
 * then finds the span of keys around time and blends the keyed values in by alpha. Only the
 * constraint's current values are written here; bones move when the constraint itself runs. A
 * timeline needs at least one key, since times.front() is read first.
 */
#include "engine/skeleton/ConstraintTimelines.h"

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// Blends a constraint value towards the keyed one
void blendValue(float& value, float setup, float keyed, float alpha, MixBlend blend) {
    // Setup blending starts from the setup value and so discards what earlier timelines left,
    // while the other blends move on from the current value. With setup 1, current 0.2, keyed 0.5
    // and alpha 0.5, Setup gives 0.75 and the others give 0.35.
    if (blend == MixBlend::Setup)
        value = setup + (keyed - setup) * alpha;
    else
        value += (keyed - value) * alpha;
}

// A keyed value at a span (see CurveTimeline::spanFrom)
template <typename List, typename Get>
float valueAt(const List& keys, const CurveTimeline::Span& span, Get get) {
    const float from = get(keys[span.key]);
    // The last key has no successor to move towards, so its value holds. Between values 2 and 6, a
    // percent of 0.25 gives 3.
    if (span.key + 1 >= keys.size()) return from;
    return from + (get(keys[span.key + 1]) - from) * span.percent;
}

}  // namespace

void IkConstraintTimeline::apply(Skeleton& skeleton, float, float time,
                                 std::vector<const AnimationEvent*>*, float alpha, MixBlend blend,
                                 MixDirection direction) const {
    IkConstraint& c = skeleton.getIkConstraints()[size_t(constraint)];
    const IkConstraintData& setup = *c.data;
    auto setSwitchesToSetup = [&] {
        c.bendDirection = setup.bendDirection;
        c.compress = setup.compress;
        c.stretch = setup.stretch;
    };
    if (time < times.front()) {
        // The blend is tested here because the switches have no in-between state and are set
        // outright, whatever alpha is. Other blends leave the whole constraint as it was.
        if (blend == MixBlend::Setup || blend == MixBlend::First) {
            blendBeforeFirstKey(c.mix, setup.mix, alpha, blend);
            blendBeforeFirstKey(c.softness, setup.softness, alpha, blend);
            setSwitchesToSetup();
        }
        return;
    }
    const Span span = spanFrom(time);
    auto at = [&](float Key::*field) {
        return valueAt(keys, span, [&](const Key& k) { return k.*field; });
    };
    blendValue(c.mix, setup.mix, at(&Key::mix), alpha, blend);
    blendValue(c.softness, setup.softness, at(&Key::softness), alpha, blend);
    // The switches are stepped: the key at or before time holds
    const Key& held = keys[span.key];
    // The held key sets the switches only while mixing in. When mixing out, Setup puts them back
    // at once and the other blends leave them as they are.
    if (direction == MixDirection::In) {
        c.bendDirection = held.bendDirection;
        c.compress = held.compress;
        c.stretch = held.stretch;
    } else if (blend == MixBlend::Setup) {
        setSwitchesToSetup();
    }
}

void TransformConstraintTimeline::apply(Skeleton& skeleton, float, float time,
                                        std::vector<const AnimationEvent*>*, float alpha,
                                        MixBlend blend, MixDirection) const {
    TransformConstraint& c = skeleton.getTransformConstraints()[size_t(constraint)];
    const TransformConstraintData& setup = *c.data;
    if (time < times.front()) {
        blendBeforeFirstKey(c.rotateMix, setup.rotateMix, alpha, blend);
        blendBeforeFirstKey(c.translateMix, setup.translateMix, alpha, blend);
        blendBeforeFirstKey(c.scaleMix, setup.scaleMix, alpha, blend);
        blendBeforeFirstKey(c.shearMix, setup.shearMix, alpha, blend);
        return;
    }
    const Span span = spanFrom(time);
    auto at = [&](float Key::*field) {
        return valueAt(keys, span, [&](const Key& k) { return k.*field; });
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
    // One pointer serves all kinds, with position as the default. PathMix also drives
    // translateMix, and only then is secondValues read, so the other kinds can leave it empty.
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
        blendBeforeFirstKey(*value, setupValue, alpha, blend);
        if (mixes) blendBeforeFirstKey(c.translateMix, setup.translateMix, alpha, blend);
        return;
    }
    const Span span = spanFrom(time);
    auto at = [&](const std::vector<float>& list) {
        return valueAt(list, span, [](float v) { return v; });
    };
    blendValue(*value, setupValue, at(values), alpha, blend);
    if (mixes) blendValue(c.translateMix, setup.translateMix, at(secondValues), alpha, blend);
}

}  // namespace engine
