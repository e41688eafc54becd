#pragma once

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
    size_t size() const { return textures_.size(); }

    ~TextureCache();

private:
    TextureCache() = default;
    std::unordered_map<std::string, Texture*> textures_;
};

}  // namespace engine
