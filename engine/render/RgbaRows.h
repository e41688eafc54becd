#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Straight-alpha RGBA pixels someone else holds, rows top to bottom, each pitch bytes after the
// one before: a decoder's buffer, or a picture's own pixels
struct RgbaRows {
    int width = 0, height = 0;
    const uint8_t* pixels = nullptr;
    size_t pitch = 0;

    // Rows of the picture's width, none between them; empty when the bytes do not fill the size
    static RgbaRows of(const std::vector<uint8_t>& rgba, int width, int height) {
        if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
            return {};
        return {width, height, rgba.data(), size_t(width) * 4};
    }
    bool empty() const { return !pixels || width <= 0 || height <= 0; }
    const uint8_t* row(int y) const { return pixels + size_t(y) * pitch; }
};

}  // namespace engine
