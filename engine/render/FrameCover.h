#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// Where drawing a list can start and still give the same frame
struct DrawStart {
    size_t batch = 0;
    // Index into the list's indices, inside that batch
    uint32_t firstIndex = 0;
    // Drawing starts with a picture that sets every pixel of the area, so what was there
    // before (last frame, or no clearing) never shows
    bool covered = false;
};

// The last quad that paints every pixel of the area shown with an opaque picture at full opacity
// and normal blending hides everything drawn before it, so drawing starts there; a list without
// one starts at the beginning. The area is in design units, origin bottom-left: the design size,
// and around it what the window shows beyond the frame
DrawStart firstVisibleDraw(const DrawList& list, const Rect& area);

// The area of the triangles drawn from the start on, in design units squared: what the
// rasteriser fills, overdraw included
double drawnArea(const DrawList& list, const DrawStart& start);

}  // namespace engine
