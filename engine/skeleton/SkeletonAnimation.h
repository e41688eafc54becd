#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine {

class Skeleton;

struct SkeletonAnimation {
    std::string name;
    // The last key of any timeline, events included
    float duration = 0;
    std::vector<std::unique_ptr<Timeline>> timelines;
    std::unordered_set<uint64_t> propertyIds;

    void addTimeline(std::unique_ptr<Timeline> timeline);
    bool hasTimeline(uint64_t propertyId) const { return propertyIds.count(propertyId) > 0; }

    // Poses what the animation keys at this time, wrapped into the animation when it loops.
    // Before a timeline's first key its property goes back to the setup pose; everything it
    // does not key is left as it is
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop,
               std::vector<const AnimationEvent*>* events, float alpha = 1,
               MixBlend blend = MixBlend::First, MixDirection direction = MixDirection::In) const;
    // The pose at one time, no events fired
    void apply(Skeleton& skeleton, float time) const {
        apply(skeleton, time, time, false, nullptr);
    }
};

}  // namespace engine
