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
// and yields a placeholder, cached under the same name so it logs once. Pictures come from one of
// two sets: the design-size one, or the high-density one of the same names in hd/ at twice the
// size, whose textures keep the design-size geometry (Texture's picture units)
class TextureCache {
public:
    static TextureCache* getInstance();

    // Texels a picture unit of the set in use: 1, or 2 for the high-density set. Asked for 2
    // without an hd/ folder on the search path, the design-size set stays, with one line.
    // Changing it lets go of the pictures nothing holds, prepares again at the new scale what
    // was named ahead, and decodes the pictures in use again on the worker threads; each takes
    // its new texels in place as it lands (uploadPrepared), so no texture, box or position
    // changes. Within the high-density set a picture without its twin (or one that does not
    // decode) is the design-size one, with one line naming it
    void setPictureScale(int scale);
    int getPictureScale() const { return scale_; }
    // Pictures in use still waiting for their texels of the set in use
    size_t switchingCount() const { return switching_.size(); }
    static constexpr int kHighDensityScale = 2;
    static constexpr const char* kHighDensityFolder = "hd/";

    // Never null
    Texture* addImage(const std::string& file);
    // Decodes the pictures on worker threads ahead of need, so that addImage finds them ready.
    // A picture asked for while it is still waiting is decoded at once, one being decoded is
    // waited for. Pictures already decoded are marked as just asked for, and no budget lets
    // them go until the next preparation names others. Each call names everything wanted
    // ahead: prepared pictures it leaves out and nobody asked for go. Missing and bad files are
    // left to addImage, which names them when they are asked for
    void prepareImages(const std::vector<std::string>& files);
    // Stops until every prepared picture, and every one in use decoding at a new set, is decoded
    // (tests and benchmarks)
    void waitForPrepared();
    // Once a frame: sends prepared pictures that are decoded to the renderer, in the order they
    // were named, up to the budget's bytes of pixels, so no frame carries a whole scene's
    // uploads. A picture larger than the budget is a slice of its own. The budget is bytes of
    // texels whatever the set, as the renderer's time follows them. Pictures in use that take
    // their texels of a new set land the same way, before the prepared ones, drawn or not. Where no
    // worker threads run, first decodes waiting pictures for about kDecodeSliceSeconds. Returns the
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
    // Bytes of pixels of unused pictures kept. The budgets count the bytes each picture holds,
    // whatever the set: a high-density picture's texels are four times its design-size ones, so
    // that set keeps fewer pictures for later rather than four times the memory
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
    // A picture in use decoding again at the set's scale
    struct Switching;
    // A picture decoded from a file: when it was last asked for, and the name it was asked by
    struct FromFile {
        uint64_t asked = 0;
        std::string file;
    };

    TextureCache();
    // The texture of the picture file names at the full path, at the set's scale, made from its
    // prepared decode when there is one; null, with the reason in error, when it does not decode
    RefPtr<Texture> load(const std::string& file, const std::string& path, std::string& error);
    DecodedPicture decodeOnDemand(const std::string& path);
    // The file to decode for a picture at the full path, and its scale: the high-density twin
    // when that set is in use and the twin is there (its absence logged once a name)
    std::pair<std::string, int> sourceFor(const std::string& file, const std::string& path);
    // Decodes the pictures in use again at the set's scale, on the worker threads
    void switchInUse();
    void dropSwitching();
    // Those that landed take their new texels, up to the budget's bytes; returns the bytes
    size_t landSwitched(Renderer* renderer, size_t budget);
    // What a picture counts against the budgets: the bytes of the texels it holds
    static size_t heldBytes(const Texture& texture) { return texture.getTexels().size(); }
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
    // Pictures decoded from files, the ones that can be made again
    std::unordered_map<const Texture*, FromFile> lastAsked_;
    uint64_t asks_ = 0;
    // The last ask before the running scene came in
    uint64_t sceneCameIn_ = 0;
    int scale_ = 1;
    size_t unusedBudget_ = kDefaultUnusedBudget;
    size_t pictureBudget_ = kDefaultPictureBudget;
    // Names logged once: high-density twins missing, the folder missing
    std::unordered_set<std::string> missingTwins_;
    bool loggedNoHighDensity_ = false;
    // What the last preparation named, prepared again when the set changes
    std::vector<std::string> namedFiles_;
    std::deque<std::unique_ptr<Switching>> switching_;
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
