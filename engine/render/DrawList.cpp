/*
 * Gathers triangles into shared vertex and index arrays, cut into batches that each cover a run of
 * indices. Quads pass through addTriangles too, so the runs follow one another without gaps.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void DrawList::addTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices,
                            size_t vertexCount, const int* indices, size_t indexCount,
                            bool invertedTexture) {
    if (indexCount == 0) return;
    // Taken before the insert: with 10 vertices stored, the caller's index 2 becomes 12.
    const int base = int(vertices_.size());
    const auto firstIndex = uint32_t(indices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);

    // Only the last batch may grow; joining an earlier one would change the draw order.
    const DrawBatch* last = batches_.empty() ? nullptr : &batches_.back();
    if (last && last->texture == texture && last->blend == blend &&
        last->invertedTexture == invertedTexture) {
        batches_.back().indexCount += uint32_t(indexCount);
    } else {
        batches_.push_back({texture, blend, firstIndex, uint32_t(indexCount), invertedTexture});
    }
}

void DrawList::addQuad(const Texture* texture, BlendMode blend, const Vertex corners[4]) {
    // Bottom-left, bottom-right, top-left, top-right: two triangles sharing the diagonal
    static constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    addTriangles(texture, blend, corners, 4, kQuadIndices, 6);
}

}  // namespace engine
