#pragma once

#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/skeleton/Timeline.h"

namespace engine {

class VertexAttachment;

// Keys of a slot's colour. Two-colour keys also set its dark colour
class ColorTimeline : public CurveTimeline {
public:
    // Kind is Color or TwoColor
    ColorTimeline(Kind kind, int slot) : CurveTimeline(kind), slot(slot) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    uint64_t getPropertyId() const override { return propertyId(getKind(), uint64_t(slot)); }

    int slot;
    std::vector<Color4F> colors;
    // Two-colour keys only
    std::vector<Color4F> darkColors;
};

// Stepped: each key shows the attachment of that skin key, or none
class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slot) : Timeline(Kind::Attachment), slot(slot) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    uint64_t getPropertyId() const override { return propertyId(getKind(), uint64_t(slot)); }

    int slot;
    std::vector<std::optional<std::string>> names;
};

// Keys of the vertices of one attachment in one slot: absolute positions for an unweighted
// attachment, offsets per influence for a weighted one
class DeformTimeline : public CurveTimeline {
public:
    DeformTimeline(int slot, const VertexAttachment* attachment);

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    uint64_t getPropertyId() const override;

    int slot;
    const VertexAttachment* attachment;
    std::vector<std::vector<float>> vertices;
};

}  // namespace engine
