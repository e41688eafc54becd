/*
 * Shared helpers that find the place between two keys and settle a value before the first key.
 */
#include "engine/skeleton/Timeline.h"

#include <algorithm>

namespace engine {

CurveTimeline::Span CurveTimeline::findSpan(float time) const {
    // The first key later than time; since it lies strictly after the key before it, the division
    // below can't be by zero. With times 0, 0.4 and 1, time 0.7 gives key 1, halfway.
    size_t next = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    size_t key = next - 1;
    float from = times[key], to = times[next];
    return {key, curves[key].apply((time - from) / (to - from))};
}

// Replace and Add leave the value alone.
void blendBeforeFirstKey(float& value, float setup, float alpha, MixBlend blend) {
    if (blend == MixBlend::Setup)
        value = setup;
    else if (blend == MixBlend::First)
        value += (setup - value) * alpha;
}

}  // namespace engine
