#include "apps/autoplay/ItemPixels.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;

namespace {

bool changed(const FramePixels& with, const FramePixels& without, int x, int y) {
    const size_t at = (size_t(y) * size_t(with.width) + size_t(x)) * 4;
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(int(with.rgba[at + c]) - int(without.rgba[at + c])) >= kItemChange)
            return true;
    return false;
}

}  // namespace

std::vector<FramePixel> itemPixels(const FramePixels& with, const FramePixels& without,
                                   const PixelArea& area) {
    std::vector<FramePixel> pixels;
    if (with.width != without.width || with.height != without.height ||
        with.rgba.size() != without.rgba.size() ||
        with.rgba.size() != size_t(with.width) * size_t(with.height) * 4)
        return pixels;
    const int x0 = std::max(area.x0, 0), x1 = std::min(area.x1, with.width);
    const int y0 = std::max(area.y0, 0), y1 = std::min(area.y1, with.height);
    // A pixel on the area's edge has a neighbour outside it, so it is never counted
    for (int y = y0 + 1; y + 1 < y1; ++y)
        for (int x = x0 + 1; x + 1 < x1; ++x)
            if (changed(with, without, x, y) && changed(with, without, x - 1, y) &&
                changed(with, without, x + 1, y) && changed(with, without, x, y - 1) &&
                changed(with, without, x, y + 1))
                pixels.push_back({x, y});
    return pixels;
}
