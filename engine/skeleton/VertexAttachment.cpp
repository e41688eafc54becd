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
        const std::vector<float>& local = deform.empty() ? vertices : deform;
        for (size_t v = first; v < first + count; ++v, out += stride) {
            Vec2 p = slot.bone->localToWorld(local[2 * v], local[2 * v + 1]);
            out[0] = p.x;
            out[1] = p.y;
        }
        return;
    }
    size_t influence = 0;
    for (size_t v = 0; v < first; ++v) influence += size_t(influenceCounts[v]);
    const std::vector<Bone>& bones = slot.bone->skeleton->getBones();
    for (size_t v = first; v < first + count; ++v, out += stride) {
        Vec2 sum;
        for (int k = 0; k < influenceCounts[v]; ++k, ++influence) {
            const Influence& i = influences[influence];
            float x = i.x, y = i.y;
            if (!deform.empty()) {
                x += deform[2 * influence];
                y += deform[2 * influence + 1];
            }
            sum += bones[size_t(i.bone)].localToWorld(x, y) * i.weight;
        }
        out[0] = sum.x;
        out[1] = sum.y;
    }
}

}  // namespace engine
