#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The size a PNG file claims in its header, read before anything is decoded
struct PngHeader {
    uint32_t width = 0, height = 0;

    // Null unless the bytes start with the PNG signature and an IHDR chunk
    static std::optional<PngHeader> read(std::string_view bytes);
    // Why a picture of this size is refused (limits::kPictureSide, kPicturePixels), or empty
    std::string limitBroken() const;
};

}  // namespace engine
