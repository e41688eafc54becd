#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

// Each file is decoded once. A file that is missing or does not decode logs one line naming it
// and yields a placeholder, cached under the same name so it logs once
class TextureCache {
public:
    static TextureCache* getInstance();

    // Never null
    Texture* addImage(const std::string& file);
    Texture* getTextureForKey(const std::string& file) const;
    // Adds a texture made in memory (text, generated pictures) under a key of its own
    void addTexture(const std::string& key, Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Lets go of decoded pictures that nothing else holds, so memory follows the running scene.
    // The ones asked for most recently stay up to the budget, so the screens that come back
    // every level do not decode again; the others decode again when next asked for.
    // Placeholders and textures made in memory stay
    void removeUnusedTextures();
    // Bytes of pixels of unused pictures kept
    void setUnusedBudget(size_t bytes) { unusedBudget_ = bytes; }
    static constexpr size_t kDefaultUnusedBudget = size_t(32) << 20;
    size_t size() const { return textures_.size(); }

    ~TextureCache();

private:
    TextureCache() = default;
    // Forgets a texture the cache lets go of
    void forget(const Texture* texture) { lastAsked_.erase(texture); }

    std::unordered_map<std::string, Texture*> textures_;
    // Pictures decoded from files, the ones that can be made again: when each was last asked for
    std::unordered_map<const Texture*, uint64_t> lastAsked_;
    uint64_t asks_ = 0;
    size_t unusedBudget_ = kDefaultUnusedBudget;
};

}  // namespace engine
