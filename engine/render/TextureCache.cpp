#include "engine/render/TextureCache.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/PreparedWork.h"
#include "engine/base/WorkerThreads.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"

namespace engine {

// One picture decoding ahead of need
struct TextureCache::Prepared {
    Prepared(std::string fullPath, std::pair<std::string, int> decoded)
        : path(std::move(fullPath)), source(std::move(decoded.first)), scale(decoded.second) {}

    // The design-size picture's, which the texture is kept under
    const std::string path;
    // The file decoded, and its texels a picture unit
    const std::string source;
    const int scale;
    // Shared with the worker, which may be the last to let go of it: nothing in it needs the
    // game thread
    const std::shared_ptr<PreparedWork<DecodedPicture>> picture =
        std::make_shared<PreparedWork<DecodedPicture>>();
    // Game thread only: made from the picture once it is done, and sent to the renderer
    RefPtr<Texture> texture;
};

struct TextureCache::Switching {
    RefPtr<Texture> texture;
    std::string source;
    std::shared_ptr<PreparedWork<DecodedPicture>> picture;
};

namespace {

std::shared_ptr<PreparedWork<DecodedPicture>> decodeOnWorker(const std::string& path) {
    auto picture = std::make_shared<PreparedWork<DecodedPicture>>();
    WorkerThreads::preparing().post(
        [picture, path] { picture->runUnlessTaken([&] { return Texture::decodeFile(path); }); });
    return picture;
}

// Some folder of the search path has the high-density set
bool highDensitySetPresent() {
    for (const std::string& dir : FileUtils::getInstance()->getSearchPaths()) {
        std::error_code error;
        if (std::filesystem::is_directory(dir + TextureCache::kHighDensityFolder, error))
            return true;
    }
    return false;
}

}  // namespace

TextureCache::TextureCache() = default;

TextureCache* TextureCache::getInstance() {
    // Never destroyed: renderer handles inside the textures must not be freed after the renderer
    static TextureCache* instance = new TextureCache;
    return instance;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture* TextureCache::addImage(const std::string& file) {
    // Placeholders and textures made in memory are kept under the name they were asked for
    if (Texture* texture = getTextureForKey(file)) {
        if (auto asked = lastAsked_.find(texture); asked != lastAsked_.end())
            asked->second.asked = ++asks_;
        return texture;
    }

    const std::vector<std::string> paths = FileUtils::getInstance()->candidatePaths(file);
    // An override that does not decode gives way to the packaged picture of the same name
    RefPtr<Texture> texture = FileUtils::loadFirstGood(
        paths,
        [&](const std::string& path) {
            RefPtr<Texture> loaded;
            if (path.empty()) {
                log("TextureCache: missing picture %s", file.c_str());
                return loaded;
            }
            std::string error;
            loaded = load(file, path, error);
            if (!loaded) log("TextureCache: cannot decode %s: %s", file.c_str(), error.c_str());
            return loaded;
        },
        [](const RefPtr<Texture>& loaded) { return bool(loaded); });
    // Decoded pictures are kept under the full path the name is found at, so two names of one
    // file decode once
    std::string key = paths.empty() ? std::string() : paths.front();
    if (!texture) {
        texture = Texture::createPlaceholder(file);
        key = file;
    }
    addTexture(key, texture.get());
    if (!texture->isPlaceholder()) {
        lastAsked_[texture.get()] = {++asks_, file};
        // Room for it among the unused ones the running scene has not asked for, which nothing
        // can still point at
        letGoOfUnused(sceneCameIn_ + 1);
    }
    return texture.get();
}

RefPtr<Texture> TextureCache::load(const std::string& file, const std::string& path,
                                   std::string& error) {
    DecodedPicture picture;
    std::pair<std::string, int> source;
    if (auto found = prepared_.find(path); found != prepared_.end()) {
        std::shared_ptr<Prepared> prepared = std::move(found->second);
        prepared_.erase(found);
        if (prepared->texture) return prepared->texture;
        source = {prepared->source, prepared->scale};
        // Being decoded or done: a worker has it
        picture = prepared->picture->takeOver() ? decodeOnDemand(source.first)
                                                : prepared->picture->takeResult();
    } else {
        source = sourceFor(file, path);
        picture = decodeOnDemand(source.first);
    }
    error = picture.error;
    RefPtr<Texture> texture = Texture::createFromDecoded(std::move(picture), path, source.second);
    if (!texture && source.second != 1) {
        log("TextureCache: cannot use the high-density %s: %s; the design-size one instead",
            source.first.c_str(), error.empty() ? "not twice its size" : error.c_str());
        picture = decodeOnDemand(path);
        error = picture.error;
        texture = Texture::createFromDecoded(std::move(picture), path);
    }
    return texture;
}

std::pair<std::string, int> TextureCache::sourceFor(const std::string& file,
                                                    const std::string& path) {
    // A full path names one file, which has no twin
    if (scale_ == 1 || file.empty() || file.front() == '/') return {path, 1};
    std::string twin = FileUtils::getInstance()->fullPathForFilename(kHighDensityFolder + file);
    if (twin.empty()) {
        if (missingTwins_.insert(file).second)
            log("TextureCache: no high-density %s; the design-size one instead", file.c_str());
        return {path, 1};
    }
    return {std::move(twin), scale_};
}

void TextureCache::setPictureScale(int scale) {
    if (scale >= kHighDensityScale && !highDensitySetPresent()) {
        if (!loggedNoHighDensity_)
            log("TextureCache: no %s folder of high-density pictures; the design-size set instead",
                kHighDensityFolder);
        loggedNoHighDensity_ = true;
        scale = 1;
    }
    scale = scale >= kHighDensityScale ? kHighDensityScale : 1;
    if (scale == scale_) return;
    scale_ = scale;
    // Nothing holds these: decoded again at the new scale when next asked for
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture* texture = it->second;
        if (lastAsked_.count(texture) && texture->getReferenceCount() == 1) {
            forget(texture);
            texture->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // The pictures in use go first to the workers, then those named ahead, at the new scale
    switchInUse();
    const std::vector<std::string> named = std::move(namedFiles_);
    dropPrepared();
    prepareImages(named);
}

void TextureCache::dropSwitching() {
    // A worker that has not started one leaves it
    for (const std::unique_ptr<Switching>& switching : switching_) switching->picture->takeOver();
    switching_.clear();
}

void TextureCache::switchInUse() {
    dropSwitching();
    Texture::startDecoder();
    for (const auto& [texture, fromFile] : lastAsked_) {
        const std::pair<std::string, int> source = sourceFor(fromFile.file, texture->getName());
        if (float(source.second) == texture->getTexelScale()) continue;
        switching_.push_back(std::make_unique<Switching>(
            Switching{const_cast<Texture*>(texture), source.first, decodeOnWorker(source.first)}));
    }
}

size_t TextureCache::landSwitched(Renderer* renderer, size_t budget) {
    size_t sent = 0;
    while (!switching_.empty()) {
        Switching& switched = *switching_.front();
        if (!switched.picture->isDone()) break;
        const size_t landing = switched.picture->result().rgba.size();
        if (sent > 0 && sent + landing > budget) break;
        // Let go of since: nothing shows it
        if (lastAsked_.count(switched.texture.get())) {
            if (switched.texture->takeTexels(switched.picture->takeResult())) {
                if (renderer) renderer->uploadAhead(*switched.texture);
                sent += landing;
            } else {
                log("TextureCache: %s keeps its texels: %s does not replace them",
                    switched.texture->getName().c_str(), switched.source.c_str());
            }
        }
        switching_.pop_front();
    }
    return sent;
}

DecodedPicture TextureCache::decodeOnDemand(const std::string& path) {
    ++decodedOnDemand_;
    Texture::startDecoder();
    return Texture::decodeFile(path);
}

void TextureCache::prepareImages(const std::vector<std::string>& files) {
    Texture::startDecoder();
    namedFiles_ = files;
    std::unordered_map<std::string, std::shared_ptr<Prepared>> wanted;
    std::deque<std::shared_ptr<Prepared>> toUpload;
    std::unordered_set<const Texture*> namedAhead;
    for (const std::string& file : files) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (path.empty() || wanted.count(path)) continue;
        if (auto cached = textures_.find(path); cached != textures_.end()) {
            if (auto asked = lastAsked_.find(cached->second); asked != lastAsked_.end()) {
                asked->second.asked = ++asks_;
                namedAhead.insert(cached->second);
            }
            continue;
        }
        std::shared_ptr<Prepared> prepared;
        if (auto earlier = prepared_.find(path); earlier != prepared_.end()) {
            prepared = std::move(earlier->second);
        } else {
            prepared = std::make_shared<Prepared>(path, sourceFor(file, path));
            WorkerThreads::preparing().post(
                [picture = prepared->picture, source = prepared->source] {
                    picture->runUnlessTaken([&] { return Texture::decodeFile(source); });
                });
        }
        if (!prepared->texture) toUpload.push_back(prepared);
        wanted.emplace(std::move(path), std::move(prepared));
    }
    dropPrepared();
    prepared_ = std::move(wanted);
    toUpload_ = std::move(toUpload);
    namedAhead_ = std::move(namedAhead);
}

size_t TextureCache::uploadPrepared(Renderer* renderer, size_t budget) {
    WorkerThreads::preparing().runWaiting(kDecodeSliceSeconds);
    size_t sent = landSwitched(renderer, budget);
    while (renderer && !toUpload_.empty()) {
        Prepared& next = *toUpload_.front();
        auto named = prepared_.find(next.path);
        // Asked for or let go of since it was named
        if (named == prepared_.end() || named->second.get() != &next) {
            toUpload_.pop_front();
            continue;
        }
        // The ones after it wait, so pictures go in the order they were named
        if (!next.picture->isDone()) break;
        DecodedPicture& picture = next.picture->result();
        const size_t bytes = picture.rgba.size();
        if (sent > 0 && sent + bytes > budget) break;
        // One that did not decode is left for addImage to name
        if (picture.decoded()) {
            next.texture = Texture::createFromDecoded(std::move(picture), next.path, next.scale);
            renderer->uploadAhead(*next.texture);
            sent += bytes;
        }
        toUpload_.pop_front();
    }
    // Pictures that landed make room for themselves among the unused ones
    const size_t landed = preparedDecoded().second;
    if (landed > preparedLanded_) letGoOfUnused();
    preparedLanded_ = landed;
    return sent;
}

void TextureCache::dropPrepared() {
    // A worker that has not started one leaves it
    for (auto& [path, prepared] : prepared_)
        if (prepared) prepared->picture->takeOver();
    prepared_.clear();
    toUpload_.clear();
    // Counted again among the next preparation's pictures, however many of these had landed
    preparedLanded_ = 0;
}

void TextureCache::waitForPrepared() {
    for (auto& [path, prepared] : prepared_) {
        // One no worker took yet is decoded here
        const std::string& file = prepared->source;
        prepared->picture->runUnlessTaken([&] { return Texture::decodeFile(file); });
        prepared->picture->waitUntilDone();
    }
    for (const std::unique_ptr<Switching>& switching : switching_) {
        switching->picture->runUnlessTaken([&] { return Texture::decodeFile(switching->source); });
        switching->picture->waitUntilDone();
    }
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return nullptr;
    auto it = textures_.find(path);
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) return;
    texture->retain();
    Texture*& slot = textures_[key];
    if (slot) {
        forget(slot);
        slot->release();
    }
    slot = texture;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        it = textures_.find(FileUtils::getInstance()->fullPathForFilename(key));
        if (it == textures_.end()) return;
    }
    forget(it->second);
    it->second->release();
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : textures_) texture->release();
    textures_.clear();
    lastAsked_.clear();
    namedAhead_.clear();
    dropSwitching();
    dropPrepared();
}

std::pair<size_t, size_t> TextureCache::preparedDecoded() const {
    size_t bytes = 0, count = 0;
    for (const auto& [path, prepared] : prepared_) {
        if (prepared->texture) {
            bytes += heldBytes(*prepared->texture);
        } else if (prepared->picture->isDone()) {
            bytes += prepared->picture->result().rgba.size();
        } else {
            continue;
        }
        ++count;
    }
    return {bytes, count};
}

void TextureCache::removeUnusedTextures() {
    sceneCameIn_ = asks_;
    letGoOfUnused();
}

void TextureCache::letGoOfUnused(uint64_t askedBefore) {
    size_t held = preparedDecoded().first;
    // Named for the scene ahead: kept first, whatever the budgets; then the most recently asked
    struct Unused {
        bool namedAhead;
        uint64_t asked;
        decltype(textures_)::iterator entry;
    };
    std::vector<Unused> unused;
    size_t unusedBytes = 0;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        Texture* texture = it->second;
        auto asked = lastAsked_.find(texture);
        if (asked != lastAsked_.end() && asked->second.asked < askedBefore &&
            texture->getReferenceCount() == 1) {
            unused.push_back({namedAhead_.count(texture) != 0, asked->second.asked, it});
            unusedBytes += heldBytes(*texture);
        } else {
            held += heldBytes(*texture);
        }
    }
    const size_t room = std::min(unusedBudget_, pictureBudget_ > held ? pictureBudget_ - held : 0);
    if (unusedBytes <= room) return;
    // Erasing one entry leaves the others' iterators valid
    std::sort(unused.begin(), unused.end(), [](const Unused& a, const Unused& b) {
        return std::tie(a.namedAhead, a.asked) > std::tie(b.namedAhead, b.asked);
    });
    size_t kept = 0;
    for (const Unused& u : unused) {
        Texture* texture = u.entry->second;
        kept += heldBytes(*texture);
        if (kept <= room || u.namedAhead) continue;
        forget(texture);
        texture->release();
        textures_.erase(u.entry);
    }
}

}  // namespace engine
