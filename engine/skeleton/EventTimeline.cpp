#include "engine/skeleton/EventTimeline.h"

#include <algorithm>
#include <limits>

namespace engine {

void EventTimeline::apply(Skeleton& skeleton, float lastTime, float time,
                          std::vector<const AnimationEvent*>* fired, float alpha, MixBlend blend,
                          MixDirection direction) const {
    if (!fired || times.empty()) return;
    if (lastTime > time) {
        // The animation looped: first what was left of the last loop
        apply(skeleton, lastTime, std::numeric_limits<float>::max(), fired, alpha, blend,
              direction);
        lastTime = -1;
    } else if (lastTime >= times.back()) {
        return;
    }
    if (time < times.front()) return;
    // Keys after lastTime; a fresh entry's lastTime is below zero, so keys at 0 fire
    size_t key =
        lastTime < times.front()
            ? 0
            : size_t(std::upper_bound(times.begin(), times.end(), lastTime) - times.begin());
    for (; key < times.size() && time >= times[key]; ++key) fired->push_back(&events[key]);
}

}  // namespace engine
