#pragma once

#include "engine/skeleton/Attachment.h"

namespace engine {

// An attachment made of vertices that sit either in the slot's bone space or, weighted, in
// several bones' spaces. Also what a bounding box is
class VertexAttachment : public Attachment {
public:
    // One bone's share of a weighted vertex
    struct Influence {
        int bone = 0;
        float x = 0, y = 0;
        float weight = 0;
    };

    explicit VertexAttachment(AttachmentType type) : Attachment(type) {}

    // Unweighted: x, y pairs in the slot bone's space
    std::vector<float> vertices;
    // Weighted: influenceCounts[i] entries of influences belong to vertex i
    std::vector<int> influenceCounts;
    std::vector<Influence> influences;
    // Deform keys made for this attachment also move the ones that name it here (linked meshes)
    const VertexAttachment* deformSource = this;
    // Tells deform timelines apart
    int id = 0;

    bool isWeighted() const { return !influenceCounts.empty(); }
    size_t getVertexCount() const {
        return isWeighted() ? influenceCounts.size() : vertices.size() / 2;
    }
    // A deform key's length: two numbers per vertex, or per influence when weighted
    size_t getDeformLength() const {
        return isWeighted() ? influences.size() * 2 : vertices.size();
    }
    // Deform keys of the slot hold, when weighted, offsets per influence; otherwise the
    // vertices themselves
    bool takesDeformOf(const VertexAttachment* keyed) const { return deformSource == keyed; }

    size_t getWorldVertexCount() const override { return getVertexCount(); }
    void computeWorldVertices(const Slot& slot, float* out) const override;
    // Vertices first .. first + count - 1 only, written at out with stride floats between
    void computeWorldVertices(const Slot& slot, size_t first, size_t count, float* out,
                              size_t stride = 2) const;
};

}  // namespace engine
