#pragma once

#include "engine/skeleton/Attachment.h"

namespace engine {

// Triangles whose vertices sit either in the slot's bone space or, weighted, in several bones'
class MeshAttachment : public Attachment {
public:
    // One bone's share of a weighted vertex
    struct Influence {
        int bone = 0;
        float x = 0, y = 0;
        float weight = 0;
    };

    // Unweighted: x, y pairs in the slot bone's space
    std::vector<float> vertices;
    // Weighted: influenceCounts[i] entries of influences belong to vertex i
    std::vector<int> influenceCounts;
    std::vector<Influence> influences;

    bool isWeighted() const { return !influenceCounts.empty(); }

    void computeWorldVertices(const Bone& slotBone, const std::vector<Bone>& bones,
                              float* out) const override;
};

}  // namespace engine
