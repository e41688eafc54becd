#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/skeleton/Atlas.h"

namespace engine {

struct Slot;

enum class AttachmentType { Region, Mesh, BoundingBox, Path, Point, Clipping };

// What a renderer needs of an attachment that is drawn: a region or a mesh
struct TexturedPart {
    // Its atlas page, whose picture may be loaded after the attachment is read
    const AtlasPage* page = nullptr;
    // Null when the atlas has no picture for it: drawn as plain colour
    const Texture* texture() const { return page ? page->texture.get() : nullptr; }
    // Page coordinates of each vertex, origin top-left
    std::vector<float> uvs;
    std::vector<int> triangles;
};

// Something a slot shows or marks: a picture, a polygon, a path or a point that follows bones
class Attachment {
public:
    explicit Attachment(AttachmentType type) : type_(type) {}
    virtual ~Attachment() = default;

    AttachmentType getType() const { return type_; }
    // Null unless it is drawn
    virtual const TexturedPart* getTexturedPart() const { return nullptr; }

    // How many (x, y) pairs computeWorldVertices writes
    virtual size_t getWorldVertexCount() const = 0;
    // Skeleton-space positions, the slot's deform applied
    virtual void computeWorldVertices(const Slot& slot, float* out) const = 0;

    std::string name;
    Color4F color;

private:
    AttachmentType type_;
};

}  // namespace engine
