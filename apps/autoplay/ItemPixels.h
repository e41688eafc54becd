#pragma once

#include <vector>

#include "engine/render/sdl/SdlRenderer.h"

// A pixel of a frame read back from the renderer, counted from its top-left corner
struct FramePixel {
    int x = 0, y = 0;
};

// Pixels of a frame, within area (x0, y0 inclusive to x1, y1 exclusive, clipped to the frame),
// where one item clearly shows: those the same frame drawn without it changes by at least
// kItemChange in a colour, together with their four neighbours, so the item's blended rim and
// what a cover lets through faintly are left out. Two frames of different sizes share none
constexpr int kItemChange = 24;
struct PixelArea {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
std::vector<FramePixel> itemPixels(const engine::FramePixels& with,
                                   const engine::FramePixels& without, const PixelArea& area);
