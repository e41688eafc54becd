#include "engine/render/TextureCache.h"

#include <algorithm>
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
    explicit Prepared(std::string fullPath) : path(std::move(fullPath)) {}

    const std::string path;
    // Shared with the worker, which may be the last to let go of it: nothing in it needs the
    // game thread
    const std::shared_ptr<PreparedWork<DecodedPicture>> picture =
        std::make_shared<PreparedWork<DecodedPicture>>();
    // Game thread only: made from the picture once it is done, and sent to the renderer
    RefPtr<Texture> texture;
};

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
            asked->second = ++asks_;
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
            loaded = load(path, error);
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
        lastAsked_[texture.get()] = ++asks_;
        // Room for it among the unused ones the running scene has not asked for, which nothing
        // can still point at
        letGoOfUnused(sceneCameIn_ + 1);
    }
    return texture.get();
}

RefPtr<Texture> TextureCache::load(const std::string& path, std::string& error) {
    DecodedPicture picture;
    if (auto found = prepared_.find(path); found != prepared_.end()) {
        std::shared_ptr<Prepared> prepared = std::move(found->second);
        prepared_.erase(found);
        if (prepared->texture) return prepared->texture;
        // Being decoded or done: a worker has it
        picture =
            prepared->picture->takeOver() ? decodeOnDemand(path) : prepared->picture->takeResult();
    } else {
        picture = decodeOnDemand(path);
    }
    error = picture.error;
    return Texture::createFromDecoded(std::move(picture), path);
}

DecodedPicture TextureCache::decodeOnDemand(const std::string& path) {
    ++decodedOnDemand_;
    Texture::startDecoder();
    return Texture::decodeFile(path);
}

void TextureCache::prepareImages(const std::vector<std::string>& files) {
    Texture::startDecoder();
    std::unordered_map<std::string, std::shared_ptr<Prepared>> wanted;
    std::deque<std::shared_ptr<Prepared>> toUpload;
    std::unordered_set<const Texture*> namedAhead;
    for (const std::string& file : files) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (path.empty() || wanted.count(path)) continue;
        if (auto cached = textures_.find(path); cached != textures_.end()) {
            if (auto asked = lastAsked_.find(cached->second); asked != lastAsked_.end()) {
                asked->second = ++asks_;
                namedAhead.insert(cached->second);
            }
            continue;
        }
        std::shared_ptr<Prepared> prepared;
        if (auto earlier = prepared_.find(path); earlier != prepared_.end()) {
            prepared = std::move(earlier->second);
        } else {
            prepared = std::make_shared<Prepared>(path);
            WorkerThreads::preparing().post([picture = prepared->picture, path] {
                picture->runUnlessTaken([&] { return Texture::decodeFile(path); });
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
    size_t sent = 0;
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
            next.texture = Texture::createFromDecoded(std::move(picture), next.path);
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
        const std::string& file = path;
        prepared->picture->runUnlessTaken([&] { return Texture::decodeFile(file); });
        prepared->picture->waitUntilDone();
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
    dropPrepared();
}

std::pair<size_t, size_t> TextureCache::preparedDecoded() const {
    size_t bytes = 0, count = 0;
    for (const auto& [path, prepared] : prepared_) {
        if (prepared->texture) {
            bytes += prepared->texture->getPixels().size();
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
        if (asked != lastAsked_.end() && asked->second < askedBefore &&
            texture->getReferenceCount() == 1) {
            unused.push_back({namedAhead_.count(texture) != 0, asked->second, it});
            unusedBytes += texture->getPixels().size();
        } else {
            held += texture->getPixels().size();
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
        kept += texture->getPixels().size();
        if (kept <= room || u.namedAhead) continue;
        forget(texture);
        texture->release();
        textures_.erase(u.entry);
    }
}

}  // namespace engine
