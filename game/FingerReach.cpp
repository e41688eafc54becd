#include "game/FingerReach.h"

#include "engine/scene/ShownPixels.h"

namespace {
// Read from the pictures' alpha rather than the convex outlines the renderer trims them to: an
// outline spans a C's hollow and the gaps of a piece's notches, which a child does not see as
// the thing. Half covered counts as shown, as an edge's soft pixels look
constexpr float kShownAlpha = 0.5f;
}  // namespace

std::optional<float> fingerReach(engine::Node* node, engine::Vec2 point,
                                 const engine::Node* space) {
    using engine::ShownPixels;
    return ShownPixels(node, ShownPixels::Extent::WithChildren, space)
        .distanceTo(point, kShownAlpha, kFingerMargin);
}
