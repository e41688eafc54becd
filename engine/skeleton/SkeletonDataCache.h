#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Each (skeleton file, atlas file, scale) is read once and shared by every skeleton made from it;
// each atlas once however many skeletons use it. The cache does not keep good files alive: data
// goes with the last skeleton that uses it, and its atlas' pictures with it, so memory follows
// the running scene. Files with problems stay, so each is named once. Files are found through
// FileUtils
class SkeletonDataCache {
public:
    static SkeletonDataCache* getInstance();

    // Never null: a file that cannot be read logs one line and gives empty data
    std::shared_ptr<const SkeletonData> get(const std::string& skeletonFile,
                                            const std::string& atlasFile, float scale);
    std::shared_ptr<const Atlas> getAtlas(const std::string& atlasFile);

    void clear();
    // Skeleton data in use
    size_t size() const;

private:
    SkeletonDataCache() = default;

    std::map<std::tuple<std::string, std::string, float>, std::weak_ptr<const SkeletonData>>
        skeletons_;
    std::map<std::string, std::weak_ptr<const Atlas>> atlases_;
    std::vector<std::shared_ptr<const void>> faulty_;
};

}  // namespace engine
