#include "engine/skeleton/SkeletonDataCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/InputLimits.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

namespace {

// Why a file gave no text, for its log line; empty when it is simply missing
std::string unreadProblem(const FileRead& read, size_t limit) {
    if (read.fault == FileFault::Missing) return {};
    if (read.fault == FileFault::TooLarge)
        return formatString("the file is over the limit of %zu bytes", limit);
    return std::string("the file ") + read.describe();
}

}  // namespace

SkeletonDataCache* SkeletonDataCache::getInstance() {
    static SkeletonDataCache instance;
    return &instance;
}

std::shared_ptr<const Atlas> SkeletonDataCache::getAtlas(const std::string& atlasFile) {
    std::weak_ptr<const Atlas>& entry = atlases_[atlasFile];
    if (std::shared_ptr<const Atlas> cached = entry.lock()) return cached;

    std::shared_ptr<Atlas> atlas;
    FileRead read = FileUtils::getInstance()->readAsset(atlasFile, limits::kAtlasFileBytes);
    if (const auto& text = read.contents) {
        atlas = Atlas::parse(*text, atlasFile);
        // Page pictures are named relative to the atlas
        size_t slash = atlasFile.find_last_of('/');
        atlas->loadTextures(slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1));
    } else {
        atlas = Atlas::createMissing(atlasFile, unreadProblem(read, limits::kAtlasFileBytes));
    }
    if (atlas->getProblemCount() > 0) faulty_.push_back(atlas);
    entry = atlas;
    return atlas;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::get(const std::string& skeletonFile,
                                                           const std::string& atlasFile,
                                                           float scale) {
    std::weak_ptr<const SkeletonData>& entry =
        skeletons_[std::make_tuple(skeletonFile, atlasFile, scale)];
    if (std::shared_ptr<const SkeletonData> cached = entry.lock()) return cached;

    std::shared_ptr<const Atlas> atlas = getAtlas(atlasFile);
    std::shared_ptr<SkeletonData> data;
    FileRead read = FileUtils::getInstance()->readAsset(skeletonFile, limits::kSkeletonFileBytes);
    if (const auto& text = read.contents) {
        data = SkeletonJson::read(*text, skeletonFile, atlas, scale);
    } else {
        if (std::string problem = unreadProblem(read, limits::kSkeletonFileBytes); !problem.empty())
            log("SkeletonJson: %s: %s", skeletonFile.c_str(), problem.c_str());
        else
            log("SkeletonJson: missing file %s", skeletonFile.c_str());
        data = std::make_shared<SkeletonData>();
        data->fileName = skeletonFile;
        data->atlas = atlas;
        data->problemCount = 1;
    }
    if (data->problemCount > 0) faulty_.push_back(data);
    entry = data;
    return data;
}

size_t SkeletonDataCache::size() const {
    size_t live = 0;
    for (const auto& [key, data] : skeletons_) live += data.expired() ? 0 : 1;
    return live;
}

void SkeletonDataCache::clear() {
    skeletons_.clear();
    atlases_.clear();
    faulty_.clear();
}

}  // namespace engine
