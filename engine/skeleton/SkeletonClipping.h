#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct Slot;
class ClippingAttachment;

// Cuts what a renderer draws by a clipping attachment's polygon, from the clipping slot up to
// and including its end slot in draw order. The polygon may be concave: it is split into
// triangles, and each triangle drawn is cut by each of them
class SkeletonClipping {
public:
    // Does nothing while already clipping
    void clipStart(const Slot& slot, const ClippingAttachment& clip);
    // Ends clipping after the clip's end slot
    void clipEnd(const Slot& slot);
    void clipEnd();
    bool isClipping() const { return clipping_; }

    // Positions and page coordinates, two floats per vertex each; uvs may be null
    void clipTriangles(const float* vertices, const float* uvs, const int* triangles,
                       size_t indexCount);
    const std::vector<float>& getVertices() const { return vertices_; }
    const std::vector<float>& getUvs() const { return uvs_; }
    const std::vector<int>& getTriangles() const { return triangles_; }

private:
    bool clipping_ = false;
    int endSlot_ = -1;
    // Counter-clockwise triangles of the polygon, six floats each
    std::vector<float> parts_;
    std::vector<float> vertices_, uvs_;
    std::vector<int> triangles_;
    std::vector<float> polygon_, scratch_;
};

}  // namespace engine
