#pragma once

#include "engine/skeleton/VertexAttachment.h"

namespace engine {

// Textured triangles over vertices that follow the bones. A linked mesh shares the shape of
// its parent and shows another picture
class MeshAttachment : public VertexAttachment, public TexturedPart {
public:
    MeshAttachment() : VertexAttachment(AttachmentType::Mesh) {}

    // Fractions of the region's picture, y down, as the file gives them
    std::vector<float> regionUvs;
    int hullLength = 0;
    // Null unless this is a linked mesh
    const MeshAttachment* parentMesh = nullptr;

    const TexturedPart* getTexturedPart() const override { return this; }
};

}  // namespace engine
