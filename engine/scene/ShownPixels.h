#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Node;
class Scene;
class Texture;

// What a node shows on screen, read back from its pictures' pixels where the renderer lays them
// out: flips, texture rects, a skeleton's meshes and slot colours, opacity and visibility. A
// picture's clear pixels show nothing, so a hollow or a corner of its rectangle is not the thing
class ShownPixels {
public:
    // The node's own picture only, or with every node it holds (a skeleton that shows a
    // stand-in picture holds it as a child)
    enum class Extent { OwnPicture, WithChildren };

    // Points and distances are in the space of the node given, the world's without one
    ShownPixels(Node* node, Extent extent, const Node* space = nullptr);

    // From 0 to 1, each picture over those drawn before it
    float alphaAt(Vec2 point) const;
    // How far the point lies from the nearest point that shows at least least: 0 on one, none
    // when that is farther than reach. Found on rings around the point, kRingStep apart, with
    // samples at most kSampleSpacing apart along each: a few hundred reads at most
    std::optional<float> distanceTo(Vec2 point, float least, float reach) const;

    // Of the points of a grid over the box, kGridSide a side, the one nearest the aim that shows
    // at least least; none when none does. Where to put a finger on a thing's ink
    std::optional<Vec2> nearestShownPoint(const Rect& box, Vec2 aim, float least) const;
    static constexpr int kGridSide = 32;

    // Nothing drawn: hidden, clear or without a picture
    bool isEmpty() const { return triangles_.empty(); }

    static constexpr float kRingStep = 0.5f;
    static constexpr float kSampleSpacing = 1.0f;

private:
    struct Corner {
        Vec2 at;
        float u = 0, v = 0, alpha = 0;
    };
    struct Triangle {
        const Texture* texture = nullptr;
        Corner corners[3];
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    float triangleAlpha(const Triangle& triangle, Vec2 point) const;
    // How far the point lies outside the box of everything drawn, 0 inside it
    float distanceToBounds(Vec2 point) const;

    std::vector<Triangle> triangles_;
    float minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

// Every node of a scene by its own picture, in draw order, as it shows now: for many points
// asked at one moment
class ShownScene {
public:
    explicit ShownScene(Scene* scene);
    // The last-drawn node whose own picture shows at least least there, or null
    Node* topNodeAt(Vec2 worldPoint, float least) const;

private:
    std::vector<std::pair<Node*, ShownPixels>> nodes_;
};

// The alpha the node's own picture shows at the point
float shownAlpha(Node* node, Vec2 worldPoint);
// One point asked of the scene as it shows now (see ShownScene)
Node* topNodeAt(Scene* scene, Vec2 worldPoint, float least);

}  // namespace engine
