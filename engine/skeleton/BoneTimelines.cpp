/*
 * Writes keyed rotation, translation, shear and scale into a bone's local pose, mixed by alpha.
 * Each apply first deals with times before the first key, where no keyed value is used, then
 * interpolates between two keys and mixes the result in as the blend mode asks. Keyed angles,
 * positions and shears are offsets from the setup pose, while keyed scales are factors of it.
 * World transforms are not touched, so they have to be updated afterwards.
 */
#include "engine/skeleton/BoneTimelines.h"

#include <cmath>

#include "engine/skeleton/Angles.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// The keyed pair at time, at or after the first key; the last key's pair past the last key
template <typename Timeline>
Vec2 pairAt(const Timeline& timeline, float time) {
    // Interpolation reads key k + 1, which the last key does not have, so times from the last key
    // on are answered here. The timeline needs at least one key.
    if (time >= timeline.times.back()) return {timeline.xs.back(), timeline.ys.back()};
    const CurveTimeline::Span span = timeline.findSpan(time);
    size_t k = span.key;
    float t = span.percent;
    return {timeline.xs[k] + (timeline.xs[k + 1] - timeline.xs[k]) * t,
            timeline.ys[k] + (timeline.ys[k + 1] - timeline.ys[k]) * t};
}

float sign(float v) {
    return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f;
}

}  // namespace

float RotateTimeline::valueAt(float time) const {
    if (time >= times.back()) return angles.back();
    Span span = findSpan(time);
    // From 170 to -170 the difference of -340 wraps to 20, so half way gives 180 and not 0.
    float from = angles[span.key];
    // 3.8 turns the short way between two keys
    return from + wrapDegrees(angles[span.key + 1] - from) * span.percent;
}

void RotateTimeline::apply(Skeleton& skeleton, float, float time,
                           std::vector<const AnimationEvent*>*, float alpha, MixBlend blend,
                           MixDirection) const {
    Bone& b = skeleton.getBones()[size_t(bone)];
    const float setup = b.data->rotation;
    // Setup resets the bone whatever alpha is, and First moves it towards the setup angle by
    // alpha. Replace and Add leave it alone.
    if (time < times.front()) {
        if (blend == MixBlend::Setup)
            b.rotation = setup;
        else if (blend == MixBlend::First)
            b.rotation += wrapDegrees(setup - b.rotation) * alpha;
        return;
    }
    float r = valueAt(time);
    // Past the last key the keyed angle counts as it is, between keys within a half turn
    if (time < times.back()) r = wrapDegrees(r);
    switch (blend) {
        case MixBlend::Setup:
            b.rotation = setup + r * alpha;
            break;
        case MixBlend::First:
        case MixBlend::Replace:
            // Moves from the current angle the short way: at 350 with a target of 10 the
            // difference wraps to 20, so alpha 0.5 gives 360.
            b.rotation += wrapDegrees(r + setup - b.rotation) * alpha;
            break;
        case MixBlend::Add:
            b.rotation += r * alpha;
            break;
    }
}

void TranslateTimeline::apply(Skeleton& skeleton, float, float time,
                              std::vector<const AnimationEvent*>*, float alpha, MixBlend blend,
                              MixDirection) const {
    Bone& b = skeleton.getBones()[size_t(bone)];
    const bool shear = getKind() == Kind::Shear;
    // References let the same blending code serve both kinds: shear and translation differ only in
    // the fields they read and write.
    float& x = shear ? b.shearX : b.x;
    float& y = shear ? b.shearY : b.y;
    const float setupX = shear ? b.data->shearX : b.data->x;
    const float setupY = shear ? b.data->shearY : b.data->y;
    if (time < times.front()) {
        blendBeforeFirstKey(x, setupX, alpha, blend);
        blendBeforeFirstKey(y, setupY, alpha, blend);
        return;
    }
    const Vec2 keyed = pairAt(*this, time);
    switch (blend) {
        case MixBlend::Setup:
            x = setupX + keyed.x * alpha;
            y = setupY + keyed.y * alpha;
            break;
        case MixBlend::First:
        case MixBlend::Replace:
            // With setup 10, keyed 4 and a current x of 20, the target is 14, so alpha 0.5 gives
            // 17.
            x += (setupX + keyed.x - x) * alpha;
            y += (setupY + keyed.y - y) * alpha;
            break;
        case MixBlend::Add:
            x += keyed.x * alpha;
            y += keyed.y * alpha;
            break;
    }
}

void ScaleTimeline::apply(Skeleton& skeleton, float, float time,
                          std::vector<const AnimationEvent*>*, float alpha, MixBlend blend,
                          MixDirection direction) const {
    Bone& b = skeleton.getBones()[size_t(bone)];
    const float setupX = b.data->scaleX, setupY = b.data->scaleY;
    if (time < times.front()) {
        blendBeforeFirstKey(b.scaleX, setupX, alpha, blend);
        blendBeforeFirstKey(b.scaleY, setupY, alpha, blend);
        return;
    }
    const Vec2 keyed = pairAt(*this, time);
    const float x = keyed.x * setupX, y = keyed.y * setupY;
    // At full alpha the keyed sign is taken as it is. The mixing-out branch below would keep the
    // current sign even here.
    if (alpha == 1) {
        if (blend == MixBlend::Add) {
            // x already includes the setup scale, so only its difference from setup is added.
            b.scaleX += x - setupX;
            b.scaleY += y - setupY;
        } else {
            b.scaleX = x;
            b.scaleY = y;
        }
        return;
    }
    // While mixing, the size moves and the sign flips at once: mixing out keeps the current
    // sign, mixing in takes the keyed one
    if (direction == MixDirection::Out) {
        const float bx = blend == MixBlend::Setup ? setupX : b.scaleX;
        const float by = blend == MixBlend::Setup ? setupY : b.scaleY;
        if (blend == MixBlend::Add) {
            b.scaleX = bx + (std::fabs(x) * sign(bx) - setupX) * alpha;
            b.scaleY = by + (std::fabs(y) * sign(by) - setupY) * alpha;
        } else {
            // The keyed size takes the current sign: from -1 with keyed 2, alpha 0.5 gives -1 +
            // (-2 + 1) * 0.5 = -1.5, without passing through 0.
            b.scaleX = bx + (std::fabs(x) * sign(bx) - bx) * alpha;
            b.scaleY = by + (std::fabs(y) * sign(by) - by) * alpha;
        }
        return;
    }
    switch (blend) {
        case MixBlend::Setup:
        case MixBlend::First:
        case MixBlend::Replace: {
            const float fromX = blend == MixBlend::Setup ? setupX : b.scaleX;
            const float fromY = blend == MixBlend::Setup ? setupY : b.scaleY;
            // The starting size takes the keyed sign: from 1 to -2 it starts at -1, so alpha 0.25
            // gives -1.25 and the flip shows at once.
            const float bx = std::fabs(fromX) * sign(x), by = std::fabs(fromY) * sign(y);
            b.scaleX = bx + (x - bx) * alpha;
            b.scaleY = by + (y - by) * alpha;
            break;
        }
        case MixBlend::Add: {
            const float bx = sign(x), by = sign(y);
            // The current size takes the keyed sign before the difference from setup is added.
            // With current and setup at 1 and x at -2, alpha 0.5 gives -1 + (-2 + 1) * 0.5 = -1.5.
            b.scaleX = std::fabs(b.scaleX) * bx + (x - std::fabs(setupX) * bx) * alpha;
            b.scaleY = std::fabs(b.scaleY) * by + (y - std::fabs(setupY) * by) * alpha;
            break;
        }
    }
}

}  // namespace engine
