#pragma once

#include "engine/skeleton/AnimationEvent.h"
#include "engine/skeleton/Timeline.h"

namespace engine {

// Fires each event whose key lies after the last time and up to the current one
class EventTimeline : public Timeline {
public:
    EventTimeline() : Timeline(Kind::Event) {}

    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const AnimationEvent*>* events, float alpha, MixBlend blend,
               MixDirection direction) const override;
    uint64_t getPropertyId() const override { return propertyId(getKind(), 0); }

    // One per key time
    std::vector<AnimationEvent> events;
};

}  // namespace engine
