#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/PictureOutline.h"

namespace engine {

// A picture file's straight-alpha RGBA pixels, rows top to bottom; the reason in error when it
// does not decode
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The part of the picture rgba holds (see takeContent); every pixel outside it is clear
    PixelRegion content;
    // Of the whole picture, worked out with the decode: off the game thread when prepared
    VisibleOutline outline;
    std::string error;
    bool decoded() const { return !rgba.empty(); }
};

// Straight-alpha RGBA pixels, rows top to bottom. Renderers upload each texture once and keep
// their handle in the texture (released through the handle's deleter when the texture goes)
class Texture : public Ref {
public:
    // Every create* returns an autoreleased texture. Null when the pixels do not fill the size
    static Texture* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                     std::string name);
    // Decodes a PNG through the installed PictureDecoder; null (decodeFile tells why) when it
    // does not decode or its header claims a size over limits::kPictureSide or kPicturePixels
    static Texture* createFromFile(const std::string& path);
    // Null when the picture did not decode
    static Texture* createFromDecoded(DecodedPicture picture, std::string name);
    // Starts the decoder on the game thread, before any decodeFile on another thread
    static void startDecoder();
    // Safe on any thread once the decoder started
    static DecodedPicture decodeFile(const std::string& path);
    // A magenta and white checker that shows what is missing
    static Texture* createPlaceholder(const std::string& name);

    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // The pixels of getContentRegion() only, rows of its width
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    // The part of the picture its pixels hold; every pixel outside it is clear, and a trimmed
    // picture keeps a ring of clear pixels inside it where it has room
    const PixelRegion& getContentRegion() const { return content_; }
    bool isTrimmed() const { return content_.width != width_ || content_.height != height_; }
    // Of the pixel at (x, y) of the whole picture, origin top-left; 0 outside it
    uint8_t alphaAt(int x, int y) const;
    // The whole picture's pixels, those outside the content put back as zero bytes
    std::vector<uint8_t> getWholePixels() const;
    const std::string& getName() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    // No pixel lets anything below show through; worked out once, when first asked
    bool isOpaque() const;
    // The triangles to draw a region of the picture as, around its visible pixels (see
    // visibleOutline), in the picture's pixels; empty: the whole rectangle. Worked out once for
    // each region
    const VisibleOutline& getVisibleOutline(const PixelRegion& region) const;
    // Unique for the process; renderers key uploads on it
    uint64_t getId() const { return id_; }

    // Renderer-owned upload of this texture
    void* getBackendHandle() const { return backendHandle_; }
    void setBackendHandle(void* handle, void (*deleter)(void*));

private:
    Texture(int width, int height, const PixelRegion& content, std::vector<uint8_t> rgba,
            std::string name);

    int width_ = 0, height_ = 0;
    PixelRegion content_;
    std::vector<uint8_t> pixels_;
    std::string name_;
    bool placeholder_ = false;
    // -1 until isOpaque() has looked
    mutable int8_t opaque_ = -1;
    mutable std::map<PixelRegion, VisibleOutline> outlines_;
    uint64_t id_ = 0;
    void* backendHandle_ = nullptr;
    void (*backendDeleter_)(void*) = nullptr;
};

}  // namespace engine
