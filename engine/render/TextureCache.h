#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class WorkerThreads;

// Each file is decoded once. A file that is missing or does not decode logs one line naming it
// and yields a placeholder, cached under the same name so it logs once
class TextureCache {
public:
    static TextureCache* getInstance();

    // Never null
    Texture* addImage(const std::string& file);
    // Decodes the pictures on worker threads ahead of need, so that addImage finds them ready.
    // A picture asked for while it is still waiting is decoded at once, one being decoded is
    // waited for. Pictures already decoded are marked as just asked for, so they stay. Each call
    // names everything wanted ahead: prepared pictures it leaves out and nobody asked for go.
    // Missing and bad files are left to addImage, which names them when they are asked for
    void prepareImages(const std::vector<std::string>& files);
    // Stops until every prepared picture is decoded (tests and benchmarks)
    void waitForPrepared();
    // Prepared pictures not asked for yet
    size_t preparedCount() const { return prepared_.size(); }
    // Pictures addImage decoded itself, not prepared ahead, since the cache began
    uint64_t decodedOnDemand() const { return decodedOnDemand_; }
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
    static constexpr size_t kDefaultUnusedBudget = size_t(16) << 20;
    size_t size() const { return textures_.size(); }

    ~TextureCache();

private:
    struct Prepared;

    TextureCache();
    // The picture at the full path, from its prepared decode when there is one
    DecodedPicture decode(const std::string& path);
    void dropPrepared();
    // Forgets a texture the cache lets go of
    void forget(const Texture* texture) { lastAsked_.erase(texture); }

    std::unordered_map<std::string, Texture*> textures_;
    // Pictures decoded from files, the ones that can be made again: when each was last asked for
    std::unordered_map<const Texture*, uint64_t> lastAsked_;
    uint64_t asks_ = 0;
    size_t unusedBudget_ = kDefaultUnusedBudget;
    // By full path
    std::unordered_map<std::string, std::shared_ptr<Prepared>> prepared_;
    std::unique_ptr<WorkerThreads> workers_;
    uint64_t decodedOnDemand_ = 0;
};

}  // namespace engine
