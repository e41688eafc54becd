#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

class Texture;

// Same field order as SDL_Vertex so a backend can hand the array over as it is.
// Positions in design units (origin bottom-left, y up); colour straight alpha
struct Vertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

enum class BlendMode : uint8_t { Normal, Additive, Multiply, Screen };

// Consecutive triangles with one texture (null: solid colour) and one blend mode
struct DrawBatch {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Normal;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // The texture's colours turned over (1 - rgb, alpha kept): the dark pass of a skeleton's
    // two-colour tint, drawn additively over the light pass
    bool invertedTexture = false;
};

// One frame's triangles in draw order. Textures are retained by the nodes that draw them
// for as long as the list is used within the frame
class DrawList {
public:
    void clear();
    // Appends triangles; joins the last batch when texture, blend and inversion match
    void addTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices,
                      size_t vertexCount, const int* indices, size_t indexCount,
                      bool invertedTexture = false);
    // A textured or solid quad; corners in order bottom-left, bottom-right, top-left, top-right
    void addQuad(const Texture* texture, BlendMode blend, const Vertex corners[4]);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    bool empty() const { return batches_.empty(); }

private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
};

}  // namespace engine
