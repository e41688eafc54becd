#pragma once

#include "engine/skeleton/Timeline.h"

namespace engine {

// Each key moves some slots from their setup place; the others keep their order in the places
// left. A key that moves none is the setup order
class DrawOrderTimeline : public Timeline {
public:
    struct Move {
        int slot = 0;
        int to = 0;
    };

    DrawOrderTimeline() : Timeline(Kind::DrawOrder) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    uint64_t getPropertyId() const override { return propertyId(getKind(), 0); }

    // By slot, each slot once, every place within the slots and taken once
    std::vector<std::vector<Move>> moves;
};

}  // namespace engine
