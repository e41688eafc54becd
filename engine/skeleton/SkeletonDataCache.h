#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// The files of one skeleton, as get takes them
struct SkeletonFiles {
    std::string skeleton, atlas;
    float scale = 1;
};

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

    // Reads and parses the files on the worker threads ahead of need, so that get finds them
    // ready; the atlas pages come from the texture cache when get asks. Files asked for while
    // still waiting are read at once, ones being read are waited for; what they log is logged
    // when they are asked for, as without preparing. Data in use is held until asked for. Each
    // call names everything wanted ahead: prepared data it leaves out and nobody asked for goes
    void prepare(const std::vector<SkeletonFiles>& files);
    // Stops until every prepared skeleton is read (tests and benchmarks)
    void waitForPrepared();
    // Prepared skeletons not asked for yet
    size_t preparedCount() const { return prepared_.size(); }
    // Skeletons get read itself, not prepared ahead, since the cache began
    uint64_t readOnDemand() const { return readOnDemand_; }

    void clear();
    // Skeleton data in use
    size_t size() const;

private:
    using Key = std::tuple<std::string, std::string, float>;
    struct FilesRead;
    struct Prepared;

    SkeletonDataCache() = default;
    // Reads the files on any thread, each from the first of its paths (FileUtils::candidatePaths)
    // that reads without problems; the atlas in use when there is one, else its file is read
    static FilesRead readFiles(const Key& key, const std::vector<std::string>& skeletonPaths,
                               const std::vector<std::string>& atlasPaths,
                               std::shared_ptr<const Atlas> atlas);
    // On any thread: the atlas file read and parsed, its pages not loaded yet; pagesToLoad
    // tells whether it had text to have pages, fellBack whether a path after the first was read
    static std::shared_ptr<Atlas> readAtlas(const std::string& atlasFile,
                                            const std::vector<std::string>& atlasPaths,
                                            bool& pagesToLoad, bool& fellBack);
    // On the game thread: the pages loaded and the atlas kept; one with problems, or read in
    // place of an override that was not, is kept for good, so it is named once
    void keepAtlas(const std::string& atlasFile, const std::shared_ptr<Atlas>& atlas,
                   bool pagesToLoad, bool fellBack);
    // On the game thread: the lines logged, the atlas and the data kept
    std::shared_ptr<const SkeletonData> keep(const Key& key, FilesRead read);
    // The atlas in use for the file, if any
    std::shared_ptr<const Atlas> liveAtlas(const std::string& atlasFile) const;
    void dropPrepared();

    std::map<Key, std::weak_ptr<const SkeletonData>> skeletons_;
    std::map<std::string, std::weak_ptr<const Atlas>> atlases_;
    std::vector<std::shared_ptr<const void>> faulty_;
    std::map<Key, std::shared_ptr<Prepared>> prepared_;
    uint64_t readOnDemand_ = 0;
};

}  // namespace engine
