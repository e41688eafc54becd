/*
 * Keeps crossfade times under an ordered pair of animation pointers, resolved from names when a
 * time is set, and falls back to defaultMix for a pair that has none.
 */
#include "engine/skeleton/AnimationStateData.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

bool AnimationStateData::setMix(const std::string& from, const std::string& to, float seconds) {
    const SkeletonAnimation* a = data_->findAnimation(from);
    const SkeletonAnimation* b = data_->findAnimation(to);
    if (!a || !b || !std::isfinite(seconds) || seconds < 0) {
        log("AnimationStateData: %s: cannot mix %s to %s over %g s", data_->fileName.c_str(),
            from.c_str(), to.c_str(), double(seconds));
        return false;
    }
    // The order counts: a time from A to B says nothing about B to A. Setting a pair again
    // overwrites it.
    mixes_[{a, b}] = seconds;
    return true;
}

float AnimationStateData::getMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix : it->second;
}

}  // namespace engine
