#include "engine/skeleton/SkeletonDataCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

SkeletonDataCache* SkeletonDataCache::getInstance() {
    static SkeletonDataCache instance;
    return &instance;
}

std::shared_ptr<const Atlas> SkeletonDataCache::getAtlas(const std::string& atlasFile) {
    auto found = atlases_.find(atlasFile);
    if (found != atlases_.end()) return found->second;

    std::shared_ptr<Atlas> atlas;
    if (auto text = FileUtils::getInstance()->getStringFromFile(atlasFile)) {
        atlas = Atlas::parse(*text, atlasFile);
        // Page pictures are named relative to the atlas
        size_t slash = atlasFile.find_last_of('/');
        atlas->loadTextures(slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1));
    } else {
        atlas = Atlas::createMissing(atlasFile);
    }
    atlases_.emplace(atlasFile, atlas);
    return atlas;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::get(const std::string& skeletonFile,
                                                           const std::string& atlasFile,
                                                           float scale) {
    auto key = std::make_tuple(skeletonFile, atlasFile, scale);
    auto found = skeletons_.find(key);
    if (found != skeletons_.end()) return found->second;

    std::shared_ptr<const Atlas> atlas = getAtlas(atlasFile);
    std::shared_ptr<SkeletonData> data;
    if (auto text = FileUtils::getInstance()->getStringFromFile(skeletonFile)) {
        data = SkeletonJson::read(*text, skeletonFile, atlas, scale);
    } else {
        log("SkeletonJson: missing file %s", skeletonFile.c_str());
        data = std::make_shared<SkeletonData>();
        data->fileName = skeletonFile;
        data->atlas = atlas;
        data->problemCount = 1;
    }
    skeletons_.emplace(key, data);
    return data;
}

void SkeletonDataCache::clear() {
    skeletons_.clear();
    atlases_.clear();
}

}  // namespace engine
