#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Reads Spine JSON skeletons of version 3.8 (and the older skin layout). Lengths and positions
// are multiplied by scale. Whatever cannot be read is left out: one log line names the file and
// the first problem, and one more lists the features this runtime skips
class SkeletonJson {
public:
    static std::shared_ptr<SkeletonData> read(const std::string& text, const std::string& fileName,
                                              std::shared_ptr<const Atlas> atlas, float scale);
};

}  // namespace engine
