/*
 * Turns a mesh's vertices into world positions, through the slot's bone alone or as a weighted sum
 * over several bones.
 */
#include "engine/skeleton/MeshAttachment.h"

#include "engine/skeleton/Bone.h"

namespace engine {

void MeshAttachment::computeWorldVertices(const Bone& slotBone, const std::vector<Bone>& bones,
                                          float* out) const {
    if (!isWeighted()) {
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            Vec2 p = slotBone.localToWorld(vertices[i], vertices[i + 1]);
            out[i] = p.x;
            out[i + 1] = p.y;
        }
        return;
    }
    // Influences lie flat, vertex after vertex, so the pointer is not reset: counts of 2 and 1 use
    // entries 0 and 1, then 2.
    const Influence* influence = influences.data();
    for (size_t v = 0; v < influenceCounts.size(); ++v) {
        Vec2 sum;
        for (int k = 0; k < influenceCounts[v]; ++k, ++influence) {
            sum +=
                bones[influence->bone].localToWorld(influence->x, influence->y) * influence->weight;
        }
        out[2 * v] = sum.x;
        out[2 * v + 1] = sum.y;
    }
}

}  // namespace engine
