#include "engine/skeleton/SkeletonDataCache.h"

#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/PreparedWork.h"
#include "engine/base/WorkerThreads.h"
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

// The file at the full path found for it, empty when none was found
FileRead readFound(const std::string& path, size_t limit) {
    if (path.empty()) return {std::nullopt, FileFault::Missing};
    return FileUtils::readRegularFile(path, limit);
}

// Page pictures are named relative to the atlas
void loadPages(Atlas& atlas, const std::string& atlasFile) {
    size_t slash = atlasFile.find_last_of('/');
    atlas.loadTextures(slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1));
}

}  // namespace

// What a skeleton's files give before the texture cache is asked for the atlas' pages, with
// the lines it logged held back
struct SkeletonDataCache::FilesRead {
    // Read from its file here when none was in use; its pages still to load if it had text
    std::shared_ptr<Atlas> newAtlas;
    bool pagesToLoad = false;
    // Read from a path after the first, in place of an override that was not good
    bool atlasFellBack = false;
    std::vector<std::string> atlasLog;
    std::shared_ptr<SkeletonData> data;
    bool skeletonFellBack = false;
    std::vector<std::string> skeletonLog;
};

// One skeleton read ahead of need
struct SkeletonDataCache::Prepared {
    // What a worker reads, with no atlas in use, so that nothing in it needs the game thread
    // when the worker is the last to let go of it
    struct Files {
        Files(Key key, std::vector<std::string> skeletonPaths, std::vector<std::string> atlasPaths)
            : key(std::move(key)),
              skeletonPaths(std::move(skeletonPaths)),
              atlasPaths(std::move(atlasPaths)) {}

        const Key key;
        const std::vector<std::string> skeletonPaths, atlasPaths;
        PreparedWork<FilesRead> read;

        void readUnlessTaken() {
            read.runUnlessTaken(
                [this] { return readFiles(key, skeletonPaths, atlasPaths, nullptr); });
        }
    };

    std::shared_ptr<Files> files;
    // Data already in use, held so that it stays until asked for
    std::shared_ptr<const SkeletonData> held;
};

SkeletonDataCache* SkeletonDataCache::getInstance() {
    static SkeletonDataCache instance;
    return &instance;
}

std::shared_ptr<const Atlas> SkeletonDataCache::liveAtlas(const std::string& atlasFile) const {
    auto found = atlases_.find(atlasFile);
    return found == atlases_.end() ? nullptr : found->second.lock();
}

std::shared_ptr<const Atlas> SkeletonDataCache::getAtlas(const std::string& atlasFile) {
    if (std::shared_ptr<const Atlas> cached = liveAtlas(atlasFile)) return cached;
    bool pagesToLoad = false, fellBack = false;
    std::shared_ptr<Atlas> atlas = readAtlas(
        atlasFile, FileUtils::getInstance()->candidatePaths(atlasFile), pagesToLoad, fellBack);
    keepAtlas(atlasFile, atlas, pagesToLoad, fellBack);
    return atlas;
}

std::shared_ptr<Atlas> SkeletonDataCache::readAtlas(const std::string& atlasFile,
                                                    const std::vector<std::string>& atlasPaths,
                                                    bool& pagesToLoad, bool& fellBack) {
    struct Parsed {
        std::shared_ptr<Atlas> atlas;
        bool withText;
    };
    // An override that cannot be read or parsed gives way to the packaged atlas of that name
    Parsed parsed = FileUtils::loadFirstGood(
        atlasPaths,
        [&](const std::string& atlasPath) {
            FileRead read = readFound(atlasPath, limits::kAtlasFileBytes);
            if (const auto& text = read.contents)
                return Parsed{Atlas::parse(*text, atlasFile), true};
            return Parsed{
                Atlas::createMissing(atlasFile, unreadProblem(read, limits::kAtlasFileBytes)),
                false};
        },
        [](const Parsed& read) { return read.atlas->getProblemCount() == 0; }, &fellBack);
    pagesToLoad = parsed.withText;
    return parsed.atlas;
}

void SkeletonDataCache::keepAtlas(const std::string& atlasFile, const std::shared_ptr<Atlas>& atlas,
                                  bool pagesToLoad, bool fellBack) {
    if (pagesToLoad) loadPages(*atlas, atlasFile);
    if (atlas->getProblemCount() > 0 || fellBack) faulty_.push_back(atlas);
    atlases_[atlasFile] = atlas;
}

SkeletonDataCache::FilesRead SkeletonDataCache::readFiles(
    const Key& key, const std::vector<std::string>& skeletonPaths,
    const std::vector<std::string>& atlasPaths, std::shared_ptr<const Atlas> atlas) {
    const std::string& skeletonFile = std::get<0>(key);
    const std::string& atlasFile = std::get<1>(key);
    const float scale = std::get<2>(key);
    FilesRead result;
    if (!atlas) {
        result.atlasLog = logHeldBack([&] {
            result.newAtlas =
                readAtlas(atlasFile, atlasPaths, result.pagesToLoad, result.atlasFellBack);
        });
        atlas = result.newAtlas;
    }
    // An override that cannot be read, or reads with problems, gives way to the packaged file
    const auto readSkeleton = [&](const std::string& skeletonPath) {
        FileRead read = readFound(skeletonPath, limits::kSkeletonFileBytes);
        if (const auto& text = read.contents)
            return SkeletonJson::read(*text, skeletonFile, atlas, scale);
        if (std::string problem = unreadProblem(read, limits::kSkeletonFileBytes); !problem.empty())
            log("SkeletonJson: %s: %s", skeletonFile.c_str(), problem.c_str());
        else
            log("SkeletonJson: missing file %s", skeletonFile.c_str());
        auto missing = std::make_shared<SkeletonData>();
        missing->fileName = skeletonFile;
        missing->atlas = atlas;
        missing->problemCount = 1;
        return missing;
    };
    result.skeletonLog = logHeldBack([&] {
        result.data = FileUtils::loadFirstGood(
            skeletonPaths, readSkeleton,
            [](const std::shared_ptr<SkeletonData>& data) { return data->problemCount == 0; },
            &result.skeletonFellBack);
    });
    return result;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::keep(const Key& key, FilesRead read) {
    const std::string& atlasFile = std::get<1>(key);
    logLines(read.atlasLog);
    if (read.newAtlas) keepAtlas(atlasFile, read.newAtlas, read.pagesToLoad, read.atlasFellBack);
    logLines(read.skeletonLog);
    // Read in place of an override that was not good: kept, so the fallback is named once
    if (read.data->problemCount > 0 || read.skeletonFellBack) faulty_.push_back(read.data);
    skeletons_[key] = read.data;
    return std::move(read.data);
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::get(const std::string& skeletonFile,
                                                           const std::string& atlasFile,
                                                           float scale) {
    const Key key{skeletonFile, atlasFile, scale};
    std::shared_ptr<Prepared> prepared;
    if (auto found = prepared_.find(key); found != prepared_.end()) {
        prepared = std::move(found->second);
        prepared_.erase(found);
    }
    if (auto cached = skeletons_.find(key); cached != skeletons_.end()) {
        if (std::shared_ptr<const SkeletonData> data = cached->second.lock()) {
            if (prepared && prepared->files) prepared->files->read.takeOver();
            return data;
        }
    }

    std::shared_ptr<const Atlas> atlas = liveAtlas(atlasFile);
    // Read by a worker: kept, unless an atlas of that file came in use meanwhile
    if (prepared && prepared->files && !prepared->files->read.takeOver()) {
        FilesRead read = prepared->files->read.takeResult();
        if (!atlas) return keep(key, std::move(read));
    }
    ++readOnDemand_;
    FileUtils* files = FileUtils::getInstance();
    return keep(key, readFiles(key, files->candidatePaths(skeletonFile),
                               files->candidatePaths(atlasFile), std::move(atlas)));
}

void SkeletonDataCache::prepare(const std::vector<SkeletonFiles>& files) {
    std::map<Key, std::shared_ptr<Prepared>> wanted;
    FileUtils* fileUtils = FileUtils::getInstance();
    for (const SkeletonFiles& skeleton : files) {
        Key key{skeleton.skeleton, skeleton.atlas, skeleton.scale};
        if (wanted.count(key)) continue;
        if (auto earlier = prepared_.find(key); earlier != prepared_.end()) {
            wanted.emplace(key, std::move(earlier->second));
            continue;
        }
        auto prepared = std::make_shared<Prepared>();
        if (auto cached = skeletons_.find(key); cached != skeletons_.end())
            prepared->held = cached->second.lock();
        // Data in use needs no reading; an atlas in use is left to get, on the game thread
        if (!prepared->held && !liveAtlas(skeleton.atlas)) {
            prepared->files =
                std::make_shared<Prepared::Files>(key, fileUtils->candidatePaths(skeleton.skeleton),
                                                  fileUtils->candidatePaths(skeleton.atlas));
            WorkerThreads::preparing().post(
                [files = prepared->files] { files->readUnlessTaken(); });
        }
        wanted.emplace(std::move(key), std::move(prepared));
    }
    dropPrepared();
    prepared_ = std::move(wanted);
}

void SkeletonDataCache::waitForPrepared() {
    for (auto& [key, prepared] : prepared_) {
        if (!prepared->files) continue;
        // One no worker took yet is read here
        prepared->files->readUnlessTaken();
        prepared->files->read.waitUntilDone();
    }
}

void SkeletonDataCache::dropPrepared() {
    // A worker that has not started one leaves it
    for (auto& [key, prepared] : prepared_)
        if (prepared && prepared->files) prepared->files->read.takeOver();
    prepared_.clear();
}

size_t SkeletonDataCache::size() const {
    size_t live = 0;
    for (const auto& [key, data] : skeletons_) live += data.expired() ? 0 : 1;
    return live;
}

void SkeletonDataCache::clear() {
    dropPrepared();
    skeletons_.clear();
    atlases_.clear();
    faulty_.clear();
}

}  // namespace engine
