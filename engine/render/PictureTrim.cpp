#include "engine/render/PictureTrim.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool clearPixel(const uint8_t* pixel) {
    return pixel[3] == 0;
}

}  // namespace

void trimToContent(DecodedPicture& picture) {
    const int width = picture.width, height = picture.height;
    picture.content = {0, 0, width, height};
    if (width <= 0 || height <= 0 || picture.rgba.size() != size_t(width) * size_t(height) * 4)
        return;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = picture.rgba.data() + size_t(y) * size_t(width) * 4;
        int first = 0;
        while (first < width && clearPixel(row + size_t(first) * 4)) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (clearPixel(row + size_t(last) * 4)) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // A wholly clear picture keeps one clear pixel
    if (right < 0) left = right = top = bottom = 0;
    const PixelRegion kept{std::max(left - 1, 0), std::max(top - 1, 0),
                           std::min(right + 2, width) - std::max(left - 1, 0),
                           std::min(bottom + 2, height) - std::max(top - 1, 0)};
    const double whole = double(width) * double(height);
    if (double(kept.width) * double(kept.height) > whole * (1 - kTrimmedShare)) return;
    std::vector<uint8_t> rgba(size_t(kept.width) * size_t(kept.height) * 4);
    const size_t rowBytes = size_t(kept.width) * 4;
    for (int y = 0; y < kept.height; ++y) {
        std::memcpy(rgba.data() + size_t(y) * rowBytes,
                    picture.rgba.data() + (size_t(kept.y + y) * size_t(width) + size_t(kept.x)) * 4,
                    rowBytes);
    }
    picture.rgba = std::move(rgba);
    picture.content = kept;
}

}  // namespace engine
