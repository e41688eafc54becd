#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Texture;

// Receives each drawn frame's triangles in draw order
class Renderer {
public:
    virtual ~Renderer() = default;
    // designSize maps the list's coordinates onto the whole output
    virtual void render(const DrawList& list, const Size& designSize) = 0;
    // Writes the last rendered frame as PNG; false when this renderer cannot
    [[nodiscard]] virtual bool saveScreenshot(const std::string& /*path*/) { return false; }
    // Whether pictures should come as their visible outlines rather than whole rectangles: for
    // a rasteriser whose time follows the pixels it fills
    virtual bool drawsOutlines() const { return false; }
    // Sends a picture ahead of the frame that first draws it, for renderers that keep copies; a
    // large one may go only in part, the rest by continueUploads or when it is first drawn
    virtual void uploadAhead(const Texture&) {}
    // Once a frame, before new pictures go ahead: sends up to about budget bytes of the parts
    // still waiting; returns the bytes sent
    virtual size_t continueUploads(size_t /*budget*/) { return 0; }
};

}  // namespace engine
