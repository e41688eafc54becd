#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/PictureOutline.h"

namespace engine {

// A picture file's straight-alpha RGBA pixels, rows top to bottom, in the file's own pixels (the
// texels of a texture made from it); the reason in error when it does not decode
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The part of the picture rgba holds (see takeContent); every pixel outside it is clear
    PixelRegion content;
    // Every pixel of the picture is the one pixel rgba holds: a flat veil then costs four bytes
    // however large it is
    bool oneColour = false;
    // Of the whole picture, worked out with the decode: off the game thread when prepared
    VisibleOutline outline;
    std::string error;
    bool decoded() const { return !rgba.empty(); }
};

// Straight-alpha RGBA pixels, rows top to bottom, behind a geometry in picture units: the
// design-size picture's pixel grid, which its size, content region, alphaAt and outlines speak
// in whatever set of pictures is in use. The texels the renderer uploads may be finer (two to a
// unit for the high-density set, the frame's scale for text). Renderers upload each texture once
// and keep their handle in the texture (released through the handle's deleter when the texture
// goes or takes new texels)
class Texture : public Ref {
public:
    // Every create* returns an autoreleased texture. Null when the pixels do not fill the size
    static Texture* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                     std::string name);
    // A picture of width x height units held as texelsWide x texelsHigh texels; null when the
    // texels do not fill their size or are fewer than the units
    static Texture* createWithTexels(int width, int height, int texelsWide, int texelsHigh,
                                     std::vector<uint8_t> rgba, std::string name);
    // Decodes a PNG through the installed PictureDecoder; null (decodeFile tells why) when it
    // does not decode or its header claims a size over limits::kPictureSide or kPicturePixels
    static Texture* createFromFile(const std::string& path);
    // Null when the picture did not decode or its size is not a multiple of texelScale. Its
    // picture units are the decoded size over texelScale (2 for the high-density set)
    static Texture* createFromDecoded(DecodedPicture picture, std::string name, int texelScale = 1);
    // Starts the decoder on the game thread, before any decodeFile on another thread
    static void startDecoder();
    // Safe on any thread once the decoder started
    static DecodedPicture decodeFile(const std::string& path);
    // A magenta and white checker that shows what is missing
    static Texture* createPlaceholder(const std::string& name);

    ~Texture() override;

    // Picture units
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // The part of the picture its texels hold, in picture units (rounded out to whole units);
    // every pixel outside it is clear, and a trimmed picture keeps a ring of clear texels inside
    // it where it has room
    const PixelRegion& getContentRegion() const { return content_; }
    bool isTrimmed() const {
        return texelContent_.width != texelsWide_ || texelContent_.height != texelsHigh_;
    }
    // Of the pixel at (x, y) of the whole picture in picture units, origin top-left: the mean
    // of the texels it covers; 0 outside it
    uint8_t alphaAt(int x, int y) const;
    // The whole picture in picture units, those outside the content put back as zero bytes;
    // texels finer than a unit averaged (colour weighted by alpha)
    std::vector<uint8_t> getWholePixels() const;

    // Texels, what the renderer uploads and samples: a single one for a picture of one colour,
    // which sampled anywhere gives the same colour as the whole picture would
    int getTexelsWide() const { return texelsWide_; }
    int getTexelsHigh() const { return texelsHigh_; }
    // Texels a picture unit across in the picture decoded (1 for a design-size picture), whatever
    // the texels kept
    float getTexelScale() const { return texelScale_; }
    // The texels of getTexelContent() only, rows of its width
    const std::vector<uint8_t>& getTexels() const { return texels_; }
    const PixelRegion& getTexelContent() const { return texelContent_; }
    // All the texels, those outside the content put back as zero bytes
    std::vector<uint8_t> getWholeTexels() const;
    // Another decode of the same picture at another scale (the other set of pictures) takes the
    // place of the texels, the texture and its geometry staying: picture units, and so every
    // box and position, do not move. The renderer's upload goes. False, nothing changed, when
    // the picture did not decode or its size is not width x height times a whole scale
    [[nodiscard]] bool takeTexels(DecodedPicture picture);

    const std::string& getName() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    // No pixel lets anything below show through; worked out once, when first asked
    bool isOpaque() const;
    // The triangles to draw a region of the picture as, around its visible texels (see
    // visibleOutline), in picture units; empty: the whole rectangle. Worked out once for each
    // region
    const VisibleOutline& getVisibleOutline(const PixelRegion& region) const;
    // Unique for the process; renderers key uploads on it
    uint64_t getId() const { return id_; }

    // Renderer-owned upload of this texture
    void* getBackendHandle() const { return backendHandle_; }
    void setBackendHandle(void* handle, void (*deleter)(void*));

private:
    // Picture units width x height, the texels taken from the decode
    Texture(int width, int height, DecodedPicture& texels, bool outlineKnown, std::string name);
    // Texels of the decode in place; its outline of the whole picture kept when it has one
    void setTexels(DecodedPicture& picture, bool outlineKnown);
    // The texels [first, last) a picture unit covers along an axis
    static std::pair<int, int> texelSpan(int unit, int units, int texels);
    void releaseUpload();

    int width_ = 0, height_ = 0;
    PixelRegion content_;
    int texelsWide_ = 0, texelsHigh_ = 0;
    float texelScale_ = 1;
    PixelRegion texelContent_;
    std::vector<uint8_t> texels_;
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
