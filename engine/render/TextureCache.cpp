#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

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

    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    Texture* texture = nullptr;
    if (path.empty()) {
        log("TextureCache: missing picture %s", file.c_str());
    } else if (!(texture = Texture::createFromFile(path))) {
        log("TextureCache: cannot decode %s: %s", file.c_str(), IMG_GetError());
    }
    // Decoded pictures are kept under their full path, so two names of one file decode once
    std::string key = path;
    if (!texture) {
        texture = Texture::createPlaceholder(file);
        key = file;
    }
    addTexture(key, texture);
    if (!texture->isPlaceholder()) lastAsked_[texture] = ++asks_;
    return texture;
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
}

void TextureCache::removeUnusedTextures() {
    std::vector<std::pair<uint64_t, std::string>> unused;
    for (const auto& [key, texture] : textures_) {
        auto asked = lastAsked_.find(texture);
        if (asked != lastAsked_.end() && texture->getReferenceCount() == 1)
            unused.emplace_back(asked->second, key);
    }
    std::sort(unused.begin(), unused.end(), std::greater<>());
    size_t kept = 0;
    for (const auto& [asked, key] : unused) {
        auto it = textures_.find(key);
        kept += it->second->getPixels().size();
        if (kept <= unusedBudget_) continue;
        forget(it->second);
        it->second->release();
        textures_.erase(it);
    }
}

}  // namespace engine
