#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

#include "engine/base/FreeMemory.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PictureTrim.h"
#include "engine/render/PngHeader.h"

namespace engine {

namespace {

std::atomic<uint64_t> nextTextureId{1};

// Pictures of at least this many bytes decode one at a time: each holds the decoder's whole
// copy until the part kept is taken out of it, and two at once would hold two
constexpr uint64_t kOneAtATimeBytes = uint64_t(2) << 20;
std::mutex largeDecodes;

}  // namespace

Texture::Texture(int width, int height, DecodedPicture& texels, bool outlineKnown, std::string name)
    : width_(width), height_(height), name_(std::move(name)), id_(nextTextureId++) {
    setTexels(texels, outlineKnown);
}

std::pair<int, int> Texture::texelSpan(int unit, int units, int texels) {
    const auto first = int(int64_t(unit) * texels / units);
    return {first, std::max(first + 1, int(int64_t(unit + 1) * texels / units))};
}

void Texture::setTexels(DecodedPicture& picture, bool outlineKnown) {
    texelsWide_ = picture.oneColour ? 1 : picture.width;
    texelsHigh_ = picture.oneColour ? 1 : picture.height;
    texelScale_ = float(picture.width) / float(width_);
    texelContent_ = picture.oneColour ? PixelRegion{0, 0, 1, 1} : picture.content;
    texels_ = std::move(picture.rgba);
    // The units that hold any of the content's texels
    const PixelRegion& c = texelContent_;
    const int left = int(int64_t(c.x) * width_ / texelsWide_);
    const int top = int(int64_t(c.y) * height_ / texelsHigh_);
    const int right = int((int64_t(c.x + c.width) * width_ + texelsWide_ - 1) / texelsWide_);
    const int bottom = int((int64_t(c.y + c.height) * height_ + texelsHigh_ - 1) / texelsHigh_);
    content_ = {left, top, right - left, bottom - top};
    opaque_ = -1;
    outlines_.clear();
    if (outlineKnown) {
        // The outline was worked out on the decoder's pixels, whatever the texels kept
        const float unitsPerTexelX = float(width_) / float(picture.width);
        const float unitsPerTexelY = float(height_) / float(picture.height);
        VisibleOutline whole = std::move(picture.outline);
        for (Vec2& corner : whole.corners)
            corner = {corner.x * unitsPerTexelX, corner.y * unitsPerTexelY};
        outlines_[PixelRegion{0, 0, width_, height_}] = std::move(whole);
    }
}

uint8_t Texture::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto [left, right] = texelSpan(x, width_, texelsWide_);
    const auto [top, bottom] = texelSpan(y, height_, texelsHigh_);
    const PixelRegion& c = texelContent_;
    unsigned sum = 0;
    for (int ty = top; ty < bottom; ++ty) {
        const int cy = ty - c.y;
        if (cy < 0 || cy >= c.height) continue;
        for (int tx = left; tx < right; ++tx) {
            const int cx = tx - c.x;
            if (cx < 0 || cx >= c.width) continue;
            sum += texels_[(size_t(cy) * size_t(c.width) + size_t(cx)) * 4 + 3];
        }
    }
    const auto count = unsigned((right - left) * (bottom - top));
    return uint8_t((sum + count / 2) / count);
}

std::vector<uint8_t> Texture::getWholeTexels() const {
    if (!isTrimmed()) return texels_;
    const PixelRegion& c = texelContent_;
    std::vector<uint8_t> whole(size_t(texelsWide_) * size_t(texelsHigh_) * 4);
    const size_t rowBytes = size_t(c.width) * 4;
    for (int y = 0; y < c.height; ++y) {
        std::copy_n(texels_.begin() + std::ptrdiff_t(size_t(y) * rowBytes), rowBytes,
                    whole.begin() +
                        std::ptrdiff_t((size_t(c.y + y) * size_t(texelsWide_) + size_t(c.x)) * 4));
    }
    return whole;
}

std::vector<uint8_t> Texture::getWholePixels() const {
    std::vector<uint8_t> texels = getWholeTexels();
    if (texelsWide_ == width_ && texelsHigh_ == height_) return texels;
    std::vector<uint8_t> whole(size_t(width_) * size_t(height_) * 4);
    for (int y = 0; y < height_; ++y) {
        const auto [top, bottom] = texelSpan(y, height_, texelsHigh_);
        for (int x = 0; x < width_; ++x) {
            const auto [left, right] = texelSpan(x, width_, texelsWide_);
            // Colour weighted by alpha, so the colour under clear texels does not bleed in
            uint64_t colour[3] = {0, 0, 0};
            uint64_t alpha = 0;
            for (int ty = top; ty < bottom; ++ty) {
                for (int tx = left; tx < right; ++tx) {
                    const uint8_t* t = &texels[(size_t(ty) * size_t(texelsWide_) + size_t(tx)) * 4];
                    for (size_t i = 0; i < 3; ++i) colour[i] += uint64_t(t[i]) * t[3];
                    alpha += t[3];
                }
            }
            const uint64_t count = uint64_t(right - left) * uint64_t(bottom - top);
            uint8_t* p = &whole[(size_t(y) * size_t(width_) + size_t(x)) * 4];
            for (size_t i = 0; i < 3; ++i)
                p[i] = alpha > 0 ? uint8_t((colour[i] + alpha / 2) / alpha) : 0;
            p[3] = uint8_t((alpha + count / 2) / count);
        }
    }
    return whole;
}

bool Texture::isOpaque() const {
    if (opaque_ < 0) {
        // A trimmed picture has clear pixels around its content
        opaque_ = isTrimmed() ? 0 : 1;
        for (size_t alpha = 3; opaque_ == 1 && alpha < texels_.size(); alpha += 4) {
            if (texels_[alpha] != 255) {
                opaque_ = 0;
                break;
            }
        }
    }
    return opaque_ == 1;
}

const VisibleOutline& Texture::getVisibleOutline(const PixelRegion& region) const {
    auto found = outlines_.find(region);
    if (found == outlines_.end()) {
        // Worked out on the texels of the content the region covers: nothing outside it shows
        const PixelRegion& c = texelContent_;
        const auto toTexelsX = [&](int x) { return int(int64_t(x) * texelsWide_ / width_); };
        const auto toTexelsY = [&](int y) { return int(int64_t(y) * texelsHigh_ / height_); };
        const int left = std::max(toTexelsX(region.x), c.x);
        const int top = std::max(toTexelsY(region.y), c.y);
        const int right = std::min(toTexelsX(region.x + region.width), c.x + c.width);
        const int bottom = std::min(toTexelsY(region.y + region.height), c.y + c.height);
        VisibleOutline outline;
        if (right > left && bottom > top) {
            outline = visibleOutline(c.width, c.height, texels_,
                                     {left - c.x, top - c.y, right - left, bottom - top});
            const float unitsPerTexelX = float(width_) / float(texelsWide_);
            const float unitsPerTexelY = float(height_) / float(texelsHigh_);
            for (Vec2& corner : outline.corners)
                corner = {(corner.x + float(c.x)) * unitsPerTexelX,
                          (corner.y + float(c.y)) * unitsPerTexelY};
        }
        found = outlines_.emplace(region, std::move(outline)).first;
    }
    return found->second;
}

Texture::~Texture() {
    releaseUpload();
    if (texels_.size() >= size_t(kOwnPagesBlock)) freeSoon(std::move(texels_));
}

void Texture::releaseUpload() {
    if (backendHandle_ && backendDeleter_) backendDeleter_(backendHandle_);
    backendHandle_ = nullptr;
    backendDeleter_ = nullptr;
}

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                   std::string name) {
    return createWithTexels(width, height, width, height, std::move(rgba), std::move(name));
}

Texture* Texture::createWithTexels(int width, int height, int texelsWide, int texelsHigh,
                                   std::vector<uint8_t> rgba, std::string name) {
    if (width <= 0 || height <= 0 || texelsWide < width || texelsHigh < height ||
        rgba.size() != size_t(texelsWide) * size_t(texelsHigh) * 4) {
        log("Texture: %s has %zu bytes, not %d x %d RGBA", name.c_str(), rgba.size(), texelsWide,
            texelsHigh);
        return nullptr;
    }
    DecodedPicture texels;
    texels.width = texelsWide;
    texels.height = texelsHigh;
    texels.content = {0, 0, texelsWide, texelsHigh};
    texels.rgba = std::move(rgba);
    auto* texture = new Texture(width, height, texels, false, std::move(name));
    texture->autorelease();
    return texture;
}

Texture* Texture::createFromFile(const std::string& path) {
    startDecoder();
    return createFromDecoded(decodeFile(path), path);
}

namespace {

// The decode's pixels fill its content region; logged when it decoded but they do not
bool fitsItsContent(const DecodedPicture& picture, const std::string& name) {
    const PixelRegion& content = picture.content;
    if (!picture.decoded() || picture.width <= 0 || picture.height <= 0 || content.x < 0 ||
        content.y < 0 || content.width <= 0 || content.height <= 0 ||
        content.x + content.width > picture.width || content.y + content.height > picture.height ||
        picture.rgba.size() !=
            (picture.oneColour ? 4 : size_t(content.width) * size_t(content.height) * 4)) {
        if (picture.decoded())
            log("Texture: %s has %zu bytes, not its %d x %d content as RGBA", name.c_str(),
                picture.rgba.size(), content.width, content.height);
        return false;
    }
    return true;
}

}  // namespace

Texture* Texture::createFromDecoded(DecodedPicture picture, std::string name, int texelScale) {
    if (!fitsItsContent(picture, name) || texelScale < 1) return nullptr;
    if (picture.width % texelScale != 0 || picture.height % texelScale != 0) {
        log("Texture: %s is %d x %d, not a picture at %d texels a unit", name.c_str(),
            picture.width, picture.height, texelScale);
        return nullptr;
    }
    auto* texture = new Texture(picture.width / texelScale, picture.height / texelScale, picture,
                                true, std::move(name));
    texture->autorelease();
    return texture;
}

bool Texture::takeTexels(DecodedPicture picture) {
    if (!fitsItsContent(picture, name_)) return false;
    const int scale = picture.width / width_;
    if (scale < 1 || picture.width != width_ * scale || picture.height != height_ * scale) {
        log("Texture: %s: a %d x %d picture is not its %d x %d at a whole scale", name_.c_str(),
            picture.width, picture.height, width_, height_);
        return false;
    }
    releaseUpload();
    if (texels_.size() >= size_t(kOwnPagesBlock)) freeSoon(std::move(texels_));
    setTexels(picture, true);
    return true;
}

void Texture::startDecoder() {
    if (const PictureDecoder* decoder = PictureDecoder::get()) decoder->start();
}

DecodedPicture Texture::decodeFile(const std::string& path) {
    DecodedPicture picture;
    std::optional<std::string> bytes = FileUtils::readFile(path);
    if (!bytes) {
        picture.error = "the file cannot be read";
        return picture;
    }
    // The size is checked from the header, so a tiny file claiming a huge picture costs nothing
    std::optional<PngHeader> header = PngHeader::read(*bytes);
    if (!header) {
        picture.error = "not a PNG file";
        return picture;
    }
    if (std::string overLimit = header->limitBroken(); !overLimit.empty()) {
        picture.error = overLimit;
        return picture;
    }
    const PictureDecoder* decoder = PictureDecoder::get();
    if (!decoder) {
        picture.error = "no picture decoder is installed";
        return picture;
    }
    std::unique_lock<std::mutex> oneAtATime(largeDecodes, std::defer_lock);
    // The lock is held until the function returns. A 1024 x 512 picture is exactly 2097152 bytes
    // and takes it; smaller ones decode side by side.
    if (uint64_t(header->width) * header->height * 4 >= kOneAtATimeBytes) oneAtATime.lock();
    // Worked out on the decoder's rows, so that only the part kept is ever copied
    const bool decoded = decoder->decodePng(
        *bytes,
        [&](const RgbaRows& rows) {
            picture.outline = visibleOutline(rows, {0, 0, rows.width, rows.height});
            takeContent(picture, rows);
        },
        picture.error);
    // decoded() looks only at whether rgba is empty, so pixels already taken before a failure must
    // go.
    if (!decoded) picture.rgba.clear();
    return picture;
}

Texture* Texture::createPlaceholder(const std::string& name) {
    constexpr int kSize = 64;
    constexpr int kSquare = 8;
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Square (0, 0) sums to 0 and is magenta, (1, 0) sums to 1 and is white, (1, 1) is
            // magenta again. Only the green byte differs between the two colours.
            bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            uint8_t* p = &pixels[(size_t(y) * kSize + size_t(x)) * 4];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    Texture* texture = createWithPixels(kSize, kSize, std::move(pixels), name);
    texture->placeholder_ = true;
    return texture;
}

void Texture::setBackendHandle(void* handle, void (*deleter)(void*)) {
    if (backendHandle_ != handle) releaseUpload();
    backendHandle_ = handle;
    backendDeleter_ = deleter;
}

}  // namespace engine
