#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Each (skeleton file, atlas file, scale) is read once and shared by every skeleton made from it;
// each atlas once however many skeletons use it. Files are found through FileUtils
class SkeletonDataCache {
public:
    static SkeletonDataCache* getInstance();

    // Never null: a file that cannot be read logs one line and gives empty data
    std::shared_ptr<const SkeletonData> get(const std::string& skeletonFile,
                                            const std::string& atlasFile, float scale);
    std::shared_ptr<const Atlas> getAtlas(const std::string& atlasFile);

    void clear();
    size_t size() const { return skeletons_.size(); }

private:
    SkeletonDataCache() = default;

    std::map<std::tuple<std::string, std::string, float>, std::shared_ptr<const SkeletonData>>
        skeletons_;
    std::map<std::string, std::shared_ptr<const Atlas>> atlases_;
};

}  // namespace engine
