/*
 * Reads a picture's claimed size from fixed offsets in the first 24 bytes, then checks that size
 * against the limits, all without touching pixel data.
 */
#include "engine/render/PngHeader.h"

#include "engine/base/Log.h"
#include "engine/io/InputLimits.h"

namespace engine {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// The signature, then the first chunk's length and type, then width and height
constexpr size_t kIhdrTypeAt = 12, kWidthAt = 16, kHeightAt = 20, kHeaderBytes = 24;

uint32_t bigEndian32(std::string_view bytes, size_t at) {
    // Each byte goes through uint8_t first: where char is signed, 0x89 would otherwise spread ones
    // over the higher bytes.
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

}  // namespace

std::optional<PngHeader> PngHeader::read(std::string_view bytes) {
    // The length test comes first, as the later reads rely on 24 bytes being there.
    if (bytes.size() < kHeaderBytes || bytes.substr(0, kSignature.size()) != kSignature ||
        bytes.substr(kIhdrTypeAt, 4) != "IHDR")
        return std::nullopt;
    return PngHeader{bigEndian32(bytes, kWidthAt), bigEndian32(bytes, kHeightAt)};
}

std::string PngHeader::limitBroken() const {
    // The product is taken in 64 bits; 65536 x 65536 would wrap to 0 in 32.
    if (width > limits::kPictureSide || height > limits::kPictureSide ||
        uint64_t(width) * height > limits::kPicturePixels)
        return formatString("%u x %u is over the limit of %u pixels a side and %llu in all", width,
                            height, limits::kPictureSide,
                            static_cast<unsigned long long>(limits::kPicturePixels));
    return {};
}

}  // namespace engine
