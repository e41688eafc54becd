#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

struct Bone;
class Texture;

// Something a slot shows: textured triangles whose corners follow one or more bones
class Attachment {
public:
    virtual ~Attachment() = default;

    // Two floats (x, y) per vertex in skeleton space; out holds getVertexCount() pairs
    virtual void computeWorldVertices(const Bone& slotBone, const std::vector<Bone>& bones,
                                      float* out) const = 0;

    size_t getVertexCount() const { return uvs.size() / 2; }

    std::string name;
    Color4F color;
    // Null when the atlas has no picture for it: drawn as plain colour
    const Texture* texture = nullptr;
    // Page coordinates of each vertex, origin top-left
    std::vector<float> uvs;
    std::vector<int> triangles;
};

}  // namespace engine
