#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;

// Each file is decoded once. A file that is missing or does not decode logs one line naming it
// and yields a placeholder, cached under the same name so it logs once
class TextureCache {
public:
    static TextureCache* getInstance();

    // Never null
    Texture* addImage(const std::string& file);
    // Decodes the pictures on worker threads ahead of need, so that addImage finds them ready.
    // A picture asked for while it is still waiting is decoded at once, one being decoded is
    // waited for. Pictures already decoded are marked as just asked for, and no budget lets
    // them go until the next preparation names others. Each call names everything wanted
    // ahead: prepared pictures it leaves out and nobody asked for go. Missing and bad files are
    // left to addImage, which names them when they are asked for
    void prepareImages(const std::vector<std::string>& files);
    // Stops until every prepared picture is decoded (tests and benchmarks)
    void waitForPrepared();
    // Once a frame: sends prepared pictures that are decoded to the renderer, in the order they
    // were named, up to the budget's bytes of pixels, so no frame carries a whole scene's
    // uploads. A picture larger than the budget is a slice of its own. Where there are no
    // worker threads, first decodes waiting pictures for about kDecodeSliceSeconds. Returns the
    // bytes sent. With no renderer (a frame not drawn) only the decoding goes on. When prepared
    // pictures finished decoding since the last call, unused ones make room for them
    // (removeUnusedTextures)
    size_t uploadPrepared(Renderer* renderer, size_t budget = kUploadBudget);
    // A screen's background is 3 MB
    static constexpr size_t kUploadBudget = size_t(4) << 20;
    static constexpr double kDecodeSliceSeconds = 0.006;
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
    // The ones asked for most recently stay, so the screens that come back every level do not
    // decode again, as long as they fit the unused budget and, with every picture in use and
    // every prepared one decoded, the picture budget; the others decode again when next asked
    // for. Placeholders and textures made in memory stay. Called as a scene comes in, where no
    // raw texture pointer is held; between scene changes the frames whose prepared pictures
    // land do the same (uploadPrepared), and a picture decoded on demand makes room for itself
    // among the pictures the running scene has not asked for
    void removeUnusedTextures();
    // Bytes of pixels of unused pictures kept
    void setUnusedBudget(size_t bytes) { unusedBudget_ = bytes; }
    static constexpr size_t kDefaultUnusedBudget = size_t(24) << 20;
    // Bytes of pixels of all pictures together before unused ones go: a screen that comes in
    // while another is still shown (the selection over a popup) holds both, and what is kept
    // for later gives way to them
    void setPictureBudget(size_t bytes) { pictureBudget_ = bytes; }
    static constexpr size_t kDefaultPictureBudget = size_t(32) << 20;
    size_t size() const { return textures_.size(); }

    ~TextureCache();

private:
    struct Prepared;

    TextureCache();
    // The texture of the picture at the full path, made from its prepared decode when there is
    // one; null, with the reason in error, when it does not decode
    RefPtr<Texture> load(const std::string& path, std::string& error);
    DecodedPicture decodeOnDemand(const std::string& path);
    void dropPrepared();
    // Bytes of prepared pictures decoded, and how many they are
    std::pair<size_t, size_t> preparedDecoded() const;
    // Lets go of unused pictures last asked for before the ask numbered askedBefore, as far as
    // the budgets say
    void letGoOfUnused(uint64_t askedBefore = std::numeric_limits<uint64_t>::max());
    // Forgets a texture the cache lets go of
    void forget(const Texture* texture) {
        lastAsked_.erase(texture);
        namedAhead_.erase(texture);
    }

    std::unordered_map<std::string, Texture*> textures_;
    // Pictures decoded from files, the ones that can be made again: when each was last asked for
    std::unordered_map<const Texture*, uint64_t> lastAsked_;
    uint64_t asks_ = 0;
    // The last ask before the running scene came in
    uint64_t sceneCameIn_ = 0;
    size_t unusedBudget_ = kDefaultUnusedBudget;
    size_t pictureBudget_ = kDefaultPictureBudget;
    // Prepared pictures seen decoded by the last uploadPrepared
    size_t preparedLanded_ = 0;
    // Decoded pictures the last preparation named, which stay for the scene that asks for them
    std::unordered_set<const Texture*> namedAhead_;
    // By full path
    std::unordered_map<std::string, std::shared_ptr<Prepared>> prepared_;
    // The prepared pictures not sent to the renderer yet, in the order they were named
    std::deque<std::shared_ptr<Prepared>> toUpload_;
    uint64_t decodedOnDemand_ = 0;
};

}  // namespace engine
