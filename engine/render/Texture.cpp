/*
 * Turns PNG files or raw RGBA bytes into reference-counted textures that may hold only part of a
 * picture's pixels, while sizes and coordinates still refer to the whole picture. A file passes
 * through decodeFile, which yields a plain DecodedPicture and makes no texture, then through
 * createFromDecoded, which checks it and builds the autoreleased object. startDecoder has to run
 * before the first decodeFile. Opacity and outlines are worked out when first asked for and cached
 * in the texture, next to the renderer's handle, which is released when replaced or when the
 * texture is destroyed.
 */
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

// The creators check that rgba fills content exactly; alphaAt and getWholePixels index by
// content's size and rely on that.
Texture::Texture(int width, int height, const PixelRegion& content, std::vector<uint8_t> rgba,
                 std::string name)
    : width_(width),
      height_(height),
      content_(content),
      pixels_(std::move(rgba)),
      name_(std::move(name)),
      id_(nextTextureId++) {}

uint8_t Texture::alphaAt(int x, int y) const {
    // With content at (10, 20) and 30 wide, picture pixel (12, 21) becomes (2, 1), whose alpha is
    // byte (1 * 30 + 2) * 4 + 3 = 131.
    const int cx = x - content_.x, cy = y - content_.y;
    if (cx < 0 || cy < 0 || cx >= content_.width || cy >= content_.height) return 0;
    return pixels_[(size_t(cy) * size_t(content_.width) + size_t(cx)) * 4 + 3];
}

std::vector<uint8_t> Texture::getWholePixels() const {
    if (!isTrimmed()) return pixels_;
    // The vector starts out zeroed, so only the content's rows need copying. In a picture 100 wide
    // with content at (10, 20), the first row lands at byte (20 * 100 + 10) * 4 = 8040.
    std::vector<uint8_t> whole(size_t(width_) * size_t(height_) * 4);
    const size_t rowBytes = size_t(content_.width) * 4;
    for (int y = 0; y < content_.height; ++y) {
        std::copy_n(
            pixels_.begin() + std::ptrdiff_t(size_t(y) * rowBytes), rowBytes,
            whole.begin() +
                std::ptrdiff_t((size_t(content_.y + y) * size_t(width_) + size_t(content_.x)) * 4));
    }
    return whole;
}

bool Texture::isOpaque() const {
    if (opaque_ < 0) {
        // A trimmed picture has clear pixels around its content
        opaque_ = isTrimmed() ? 0 : 1;
        for (size_t alpha = 3; opaque_ == 1 && alpha < pixels_.size(); alpha += 4) {
            if (pixels_[alpha] != 255) {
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
        // Worked out on the content the region covers: nothing outside it shows
        const int left = std::max(region.x, content_.x);
        const int top = std::max(region.y, content_.y);
        const int right = std::min(region.x + region.width, content_.x + content_.width);
        const int bottom = std::min(region.y + region.height, content_.y + content_.height);
        VisibleOutline outline;
        if (right > left && bottom > top) {
            outline =
                visibleOutline(content_.width, content_.height, pixels_,
                               {left - content_.x, top - content_.y, right - left, bottom - top});
            for (Vec2& corner : outline.corners)
                corner = {corner.x + float(content_.x), corner.y + float(content_.y)};
        }
        // A region that misses the content is cached too, with a default outline. Map entries
        // never move, so the returned reference stays valid while other regions are added.
        found = outlines_.emplace(region, std::move(outline)).first;
    }
    return found->second;
}

Texture::~Texture() {
    if (backendHandle_ && backendDeleter_) backendDeleter_(backendHandle_);
    // Large pixel blocks are handed to freeSoon instead of being freed by this destructor.
    if (pixels_.size() >= size_t(kOwnPagesBlock)) freeSoon(std::move(pixels_));
}

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                   std::string name) {
    // The sign checks come first because a negative size cast to size_t would turn huge; widening
    // before multiplying keeps the product out of int range.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        log("Texture: %s has %zu bytes, not %d x %d RGBA", name.c_str(), rgba.size(), width,
            height);
        return nullptr;
    }
    auto* texture =
        new Texture(width, height, {0, 0, width, height}, std::move(rgba), std::move(name));
    texture->autorelease();
    return texture;
}

Texture* Texture::createFromFile(const std::string& path) {
    startDecoder();
    return createFromDecoded(decodeFile(path), path);
}

Texture* Texture::createFromDecoded(DecodedPicture picture, std::string name) {
    // This reference stays good through the moves below, which take only rgba and outline out of
    // picture.
    const PixelRegion& content = picture.content;
    if (!picture.decoded() || picture.width <= 0 || picture.height <= 0 || content.x < 0 ||
        content.y < 0 || content.width <= 0 || content.height <= 0 ||
        content.x + content.width > picture.width || content.y + content.height > picture.height ||
        picture.rgba.size() != size_t(content.width) * size_t(content.height) * 4) {
        if (picture.decoded())
            log("Texture: %s has %zu bytes, not its %d x %d content as RGBA", name.c_str(),
                picture.rgba.size(), content.width, content.height);
        return nullptr;
    }
    auto* texture = new Texture(picture.width, picture.height, content, std::move(picture.rgba),
                                std::move(name));
    texture->autorelease();
    // Seeds the cache with the outline that came with the decode, so asking for the whole
    // picture's region computes nothing.
    texture->outlines_[PixelRegion{0, 0, texture->width_, texture->height_}] =
        std::move(picture.outline);
    return texture;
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

// The old handle goes through its own deleter before both are replaced. Setting the same handle
// again frees nothing and only swaps the deleter.
void Texture::setBackendHandle(void* handle, void (*deleter)(void*)) {
    if (backendHandle_ && backendDeleter_ && backendHandle_ != handle) {
        backendDeleter_(backendHandle_);
    }
    backendHandle_ = handle;
    backendDeleter_ = deleter;
}

}  // namespace engine
