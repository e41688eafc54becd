#pragma once

#include "engine/skeleton/VertexAttachment.h"

namespace engine {

// Cubic bezier curves through points that follow the bones: three vertices per point (the
// handle in, the point, the handle out). Path constraints move bones along it
class PathAttachment : public VertexAttachment {
public:
    PathAttachment() : VertexAttachment(AttachmentType::Path) {}

    // The last point joins the first
    bool closed = false;
    // Bones spread by distance along the curves rather than by curve parameter
    bool constantSpeed = true;
    // Each curve's end, as a distance along the path in the setup pose
    std::vector<float> lengths;
};

}  // namespace engine
