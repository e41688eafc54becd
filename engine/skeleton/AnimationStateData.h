#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Crossfade times between animations of one skeleton: a default and some pairs. The game keeps
// the default at 0, so one animation replaces the other at once
class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data)
        : data_(std::move(data)) {}

    const SkeletonData& getSkeletonData() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& getSkeletonDataPointer() const { return data_; }

    float defaultMix = 0;
    // False, with a log line, when either animation is unknown
    bool setMix(const std::string& from, const std::string& to, float seconds);
    float getMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::map<std::pair<const SkeletonAnimation*, const SkeletonAnimation*>, float> mixes_;
};

}  // namespace engine
