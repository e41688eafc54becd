/*
 * Turns an attachment's vertices into world positions using the current bone matrices, so the
 * bones must be posed first. Unweighted vertices follow the slot's bone; weighted ones add up what
 * several bones contribute.
 */
#include "engine/skeleton/VertexAttachment.h"

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/Slot.h"

namespace engine {

void VertexAttachment::computeWorldVertices(const Slot& slot, float* out) const {
    computeWorldVertices(slot, 0, getVertexCount(), out);
}

void VertexAttachment::computeWorldVertices(const Slot& slot, size_t first, size_t count,
                                            float* out, size_t stride) const {
    const std::vector<float>& deform = slot.deform;
    if (!isWeighted()) {
        // Deform replaces the shape entirely here, so it must be as long as vertices.
        const std::vector<float>& local = deform.empty() ? vertices : deform;
        for (size_t v = first; v < first + count; ++v, out += stride) {
            Vec2 p = slot.bone->localToWorld(local[2 * v], local[2 * v + 1]);
            out[0] = p.x;
            out[1] = p.y;
        }
        return;
    }
    // Influences lie end to end, so those of the skipped vertices are counted first. With counts
    // 2, 1 and 3, vertex 2 starts at influence 3 and its offsets at number 6.
    size_t influence = 0;
    for (size_t v = 0; v < first; ++v) influence += size_t(influenceCounts[v]);
    const Bone* bones = slot.bone->skeleton->getBones().data();
    const Influence* in = influences.data() + influence;
    // Deform offsets, two per influence, move each influence's position in its bone's space
    const float* offset = deform.empty() ? nullptr : deform.data() + 2 * influence;
    for (size_t v = first; v < first + count; ++v, out += stride) {
        float x = 0, y = 0;
        for (int k = 0; k < influenceCounts[v]; ++k, ++in) {
            const Bone& bone = bones[in->bone];
            float lx = in->x, ly = in->y;
            if (offset) {
                lx += offset[0];
                ly += offset[1];
                offset += 2;
            }
            // Nothing divides by the total weight, so a vertex's weights need to add up to 1 for
            // it to land between its bones' positions.
            x += (bone.a * lx + bone.b * ly + bone.worldX) * in->weight;
            y += (bone.c * lx + bone.d * ly + bone.worldY) * in->weight;
        }
        out[0] = x;
        out[1] = y;
    }
}

}  // namespace engine
