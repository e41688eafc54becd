#pragma once

#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Node;
class Texture;

// One node to draw, with its world matrix and displayed colour (alpha = displayed opacity)
struct DrawItem {
    Node* node = nullptr;
    Mat4 matrix;
    Color4F color;
    float globalZOrder = 0;
};

// Nodes in visit order; sorted by global z (stable) before drawing
class DrawQueue {
public:
    void clear() { items_.clear(); }
    void add(const DrawItem& item) { items_.push_back(item); }
    void sortByGlobalZOrder();
    const std::vector<DrawItem>& items() const { return items_; }

private:
    std::vector<DrawItem> items_;
};

// Turns node-space geometry into design-unit triangles, through the scene camera: a camera on
// the z axis at the distance where the design height fills a 60 degree field of view
class DrawContext {
public:
    // Without outlines every picture is drawn as its whole rectangle
    DrawContext(DrawList& list, const Size& designSize, bool outlines = true);

    DrawList& list() { return list_; }
    const Size& designSize() const { return designSize_; }

    // A matrix with no z part draws without perspective
    static bool isFlat(const Mat4& m) { return m.m[2] == 0 && m.m[6] == 0 && m.m[14] == 0; }
    Vec2 project(const Mat4& m, float x, float y) const;

    // A textured quad over the node-space rectangle; uv (u0, v0) is the top-left of the picture.
    // Quads that are turned in 3D are subdivided so the picture does not shear along the diagonal.
    // A whole picture drawn flat, where its empty pixels leave the frame as it is (normal or
    // additive blending), is drawn as its visible outline: the same picture, fewer pixels
    void addQuad(const Texture* texture, BlendMode blend, const Mat4& matrix, const Rect& rect,
                 float u0, float v0, float u1, float v1, Color4B color);
    // A solid rectangle in design units (overlays)
    void addSolidRect(const Rect& rect, Color4B color);

    static Color4B toColor4B(const Color4F& c);

    // Triangles already in design units. A quad showing an upright rectangle of a picture, as a
    // skeleton's region is, is drawn as that rectangle's outline, as addQuad does
    void addTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices,
                      size_t vertexCount, const int* indices, size_t indexCount);

    // Texture coordinates of an upright rectangle of a picture
    struct UvRect {
        float uMin = 0, vMin = 0, uMax = 0, vMax = 0;
    };

private:
    // Where a texture coordinate lands in design units, for a quad laid out by an affine map
    struct AffineUv {
        UvRect uv;
        Vec2 origin, originUv, alongU, alongV;
        Vec2 place(float u, float v) const;
    };
    static std::optional<AffineUv> affineQuad(const Vertex* vertices, const int* indices);
    // False when the rectangle of the picture has no outline to stand for it; place(u, v) gives
    // the design-unit point of a texture coordinate. A template, so drawing a quad allocates no
    // callable
    template <typename Place>
    bool addOutline(const Texture* texture, BlendMode blend, Color4B color, const UvRect& uv,
                    const Place& place);

    DrawList& list_;
    Size designSize_;
    float eyeDistance_;
    bool outlines_;
    std::vector<Vertex> scratchVertices_;
    std::vector<int> scratchIndices_;
};

}  // namespace engine
