#include "engine/render/PictureTrim.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool clearPixel(const uint8_t* pixel) {
    return pixel[3] == 0;
}

// The part to keep: the visible pixels and their ring, or the whole picture
PixelRegion contentToKeep(const RgbaRows& rows) {
    const int width = rows.width, height = rows.height;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows.row(y);
        int first = 0;
        while (first < width && clearPixel(row + size_t(first) * 4)) ++first;
        if (first == width) continue;
        // The row has a visible pixel at first, so this scan from the right stops there at the
        // latest and needs no bound.
        int last = width - 1;
        while (clearPixel(row + size_t(last) * 4)) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // A wholly clear picture keeps one clear pixel
    if (right < 0) left = right = top = bottom = 0;
    // With visible columns 3 to 5 of 10, left is 2 and the width 7 - 2 = 5, columns 2 to 6.
    const PixelRegion kept{std::max(left - 1, 0), std::max(top - 1, 0),
                           std::min(right + 2, width) - std::max(left - 1, 0),
                           std::min(bottom + 2, height) - std::max(top - 1, 0)};
    // Of 10 x 10 pixels, a 9 x 9 box (81) is too little saved and the whole stays; 8 x 9 (72) is
    // cut out.
    const double whole = double(width) * double(height);
    if (double(kept.width) * double(kept.height) > whole * (1 - kTrimmedShare))
        return {0, 0, width, height};
    return kept;
}

bool allAlike(const RgbaRows& rows) {
    const uint8_t* first = rows.row(0);
    for (int y = 0; y < rows.height; ++y) {
        const uint8_t* row = rows.row(y);
        for (int x = 0; x < rows.width; ++x)
            if (std::memcmp(row + size_t(x) * 4, first, 4) != 0) return false;
    }
    return true;
}

std::vector<uint8_t> copyOf(const RgbaRows& rows, const PixelRegion& region) {
    std::vector<uint8_t> rgba(size_t(region.width) * size_t(region.height) * 4);
    const size_t rowBytes = size_t(region.width) * 4;
    for (int y = 0; y < region.height; ++y) {
        std::memcpy(rgba.data() + size_t(y) * rowBytes,
                    rows.row(region.y + y) + size_t(region.x) * 4, rowBytes);
    }
    return rgba;
}

}  // namespace

void takeContent(DecodedPicture& picture, const RgbaRows& rows) {
    picture.width = rows.width;
    picture.height = rows.height;
    picture.content = {0, 0, rows.width, rows.height};
    picture.oneColour = false;
    picture.rgba.clear();
    if (rows.empty()) return;
    picture.oneColour = allAlike(rows);
    picture.content =
        picture.oneColour ? PixelRegion{0, 0, rows.width, rows.height} : contentToKeep(rows);
    picture.rgba = copyOf(rows, picture.oneColour ? PixelRegion{0, 0, 1, 1} : picture.content);
}

}  // namespace engine
