/*
 * Poses slots from keys: their tint, the attachment they show and its deform vertices. An apply
 * settles times before the first key by the blend alone; later it finds the keyed value and mixes
 * it into the slot by alpha, except that attachments switch outright. Deform keys act only on the
 * attachment the slot shows at that moment, so within one pose the attachment timeline has to run
 * before the deform timeline. The timelines need at least one key, and one value for each time.
 */
#include "engine/skeleton/SlotTimelines.h"

#include <algorithm>
#include <cstdio>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/VertexAttachment.h"

namespace engine {

namespace {

// Linear and not clamped: from 0.2 to 0.6 at t 0.25 gives 0.3.
Color4F mix(const Color4F& from, const Color4F& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

}  // namespace

void ColorTimeline::apply(Skeleton& skeleton, float, float time,
                          std::vector<const AnimationEvent*>*, float alpha, MixBlend blend,
                          MixDirection) const {
    Slot& s = skeleton.getSlots()[size_t(slot)];
    const bool twoColor = getKind() == Kind::TwoColor;
    if (time < times.front()) {
        // Before the first key, Setup restores the setup tint whatever alpha is, and First moves
        // towards it by alpha. Replace and Add leave the tint as it is.
        if (blend == MixBlend::Setup) {
            s.color = s.data->color;
            if (twoColor) s.darkColor = s.data->darkColor;
        } else if (blend == MixBlend::First) {
            s.color = mix(s.color, s.data->color, alpha);
            if (twoColor) s.darkColor = mix(s.darkColor, s.data->darkColor, alpha);
        }
        return;
    }
    // From the last key on its tint holds. findSpan needs a key after time, so it is called only
    // before the last one.
    Color4F light = colors.back(), dark = twoColor ? darkColors.back() : Color4F{};
    if (time < times.back()) {
        Span span = findSpan(time);
        light = mix(colors[span.key], colors[span.key + 1], span.percent);
        if (twoColor) dark = mix(darkColors[span.key], darkColors[span.key + 1], span.percent);
    }
    if (alpha == 1) {
        s.color = light;
        if (twoColor) s.darkColor = dark;
        return;
    }
    // Setup mixes from the setup tint, not from what an earlier timeline left; the other blends,
    // Add included, start from the current tint. With setup red 1, keyed red 0 and alpha 0.25,
    // Setup gives 0.75.
    if (blend == MixBlend::Setup) {
        s.color = s.data->color;
        if (twoColor) s.darkColor = s.data->darkColor;
    }
    s.color = mix(s.color, light, alpha);
    if (twoColor) s.darkColor = mix(s.darkColor, dark, alpha);
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time,
                               std::vector<const AnimationEvent*>*, float, MixBlend blend,
                               MixDirection direction) const {
    Slot& s = skeleton.getSlots()[size_t(slot)];
    // An attachment can't be half shown, so alpha plays no part: blend and direction alone choose
    // between the setup attachment and the keyed one.
    const bool toSetup =
        (direction == MixDirection::Out && blend == MixBlend::Setup) ||
        (time < times.front() && (blend == MixBlend::Setup || blend == MixBlend::First));
    if (toSetup) {
        s.setAttachment(skeleton.getSetupAttachment(s));
        return;
    }
    if (time < times.front()) return;
    // The last key at or before time. With times 0, 0.5 and 1, time 0.5 finds index 2 and steps
    // back to key 1. The return above keeps this from going below zero.
    size_t key = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    const std::optional<std::string>& name = names[key];
    // A key without a name hides the slot's attachment.
    s.setAttachment(name ? skeleton.getAttachment(size_t(slot), *name) : nullptr);
}

DeformTimeline::DeformTimeline(int slot, const VertexAttachment* attachment)
    : CurveTimeline(Kind::Deform), slot(slot), attachment(attachment) {}

uint64_t DeformTimeline::getPropertyId() const {
    // The slot takes the low 24 bits and the attachment id the bits above, below the kind at bit
    // 56. Id 3 in slot 5 gives 3 * 16777216 + 5, so slots must stay under 2^24 to keep ids apart.
    return propertyId(getKind(), (uint64_t(attachment->id) << 24) | uint64_t(slot));
}

void DeformTimeline::apply(Skeleton& skeleton, float, float time,
                           std::vector<const AnimationEvent*>*, float alpha, MixBlend blend,
                           MixDirection) const {
    Slot& s = skeleton.getSlots()[size_t(slot)];
    const Attachment* shown = s.attachment;
    // These four types are the ones cast to VertexAttachment below, so the check must come before
    // the static_cast.
    if (!shown ||
        (shown->getType() != AttachmentType::Mesh &&
         shown->getType() != AttachmentType::BoundingBox &&
         shown->getType() != AttachmentType::Path && shown->getType() != AttachmentType::Clipping))
        return;
    const auto& target = static_cast<const VertexAttachment&>(*shown);
    if (!target.takesDeformOf(attachment)) return;

    std::vector<float>& deform = s.deform;
    // A slot in its own shape is mixed from the setup shape whatever the blend
    if (deform.empty()) blend = MixBlend::Setup;
    // The first key sets the length for all of them: every key must hold as many numbers, and so
    // must the shape of an unweighted target.
    const size_t count = vertices.front().size();
    const bool weighted = target.isWeighted();
    // Unweighted keys hold positions, so their setup is the attachment's shape; weighted keys
    // hold offsets, whose setup is zero
    auto setupAt = [&](size_t i) { return weighted ? 0.0f : target.vertices[i]; };

    if (time < times.front()) {
        // An empty deform already means the attachment's own shape, so clearing restores it
        // without copying vertices.
        if (blend == MixBlend::Setup || (blend == MixBlend::First && alpha == 1)) {
            deform.clear();
        } else if (blend == MixBlend::First) {
            deform.resize(count);
            for (size_t i = 0; i < count; ++i) deform[i] += (setupAt(i) - deform[i]) * alpha;
        }
        return;
    }
    // Zeros added to an empty deform are never mixed in, as the blend is then Setup, which
    // overwrites each entry.
    deform.resize(count);
    const std::vector<float>* from = &vertices.back();
    const std::vector<float>* to = nullptr;
    float percent = 0;
    if (time < times.back()) {
        Span span = findSpan(time);
        from = &vertices[span.key];
        to = &vertices[span.key + 1];
        percent = span.percent;
    }
    for (size_t i = 0; i < count; ++i) {
        float keyed = (*from)[i];
        if (to) keyed += ((*to)[i] - keyed) * percent;
        switch (blend) {
            case MixBlend::Setup:
                deform[i] = alpha == 1 ? keyed : setupAt(i) + (keyed - setupAt(i)) * alpha;
                break;
            case MixBlend::First:
            case MixBlend::Replace:
                deform[i] = alpha == 1 ? keyed : deform[i] + (keyed - deform[i]) * alpha;
                break;
            case MixBlend::Add:
                // Adds only the key's distance from the setup: setup 10, keyed 14 and alpha 0.5
                // add 2.
                deform[i] += (keyed - setupAt(i)) * alpha;
                break;
        }
    }
}

}  // namespace engine
