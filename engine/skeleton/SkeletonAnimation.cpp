/*
 * Gathers timelines into an animation that lasts as long as its latest key, and applies them all
 * at one time, wrapped when looping.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SkeletonAnimation::addTimeline(std::unique_ptr<Timeline> timeline) {
    duration = std::max(duration, timeline->getLastTime());
    propertyIds.insert(timeline->getPropertyId());
    timelines.push_back(std::move(timeline));
}

void SkeletonAnimation::apply(Skeleton& skeleton, float lastTime, float time, bool loop,
                              std::vector<const AnimationEvent*>* events, float alpha,
                              MixBlend blend, MixDirection direction) const {
    if (loop && duration != 0) {
        time = std::fmod(time, duration);
        // A lastTime of zero or below passes unwrapped. With duration 2, lastTime 1.5 and time 2.5
        // become 1.5 and 0.5, so lastTime can exceed time.
        if (lastTime > 0) lastTime = std::fmod(lastTime, duration);
    }
    for (const auto& timeline : timelines)
        timeline->apply(skeleton, lastTime, time, events, alpha, blend, direction);
}

}  // namespace engine
