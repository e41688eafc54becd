#include "apps/autoplay/NearestShown.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/scene/ShownPixels.h"

using namespace engine;

namespace {
// Whole-unit steps from a point out to reach, nearest first
std::vector<Vec2> stepsWithin(float reach) {
    std::vector<Vec2> steps;
    const int most = int(std::floor(reach));
    for (int x = -most; x <= most; ++x)
        for (int y = -most; y <= most; ++y)
            if (float(x * x + y * y) <= reach * reach) steps.emplace_back(float(x), float(y));
    std::stable_sort(steps.begin(), steps.end(),
                     [](Vec2 a, Vec2 b) { return a.length() < b.length(); });
    return steps;
}
}  // namespace

std::optional<NearestShown> nearestShown(const ShownScene& shown, Vec2 worldPoint,
                                         const std::vector<const Node*>& nodes, float reach,
                                         float least) {
    const Size window = Director::getInstance()->getWinSize();
    std::optional<NearestShown> nearest;
    size_t nearestRank = nodes.size();
    for (const Vec2& step : stepsWithin(reach)) {
        const float distance = step.length();
        // Every point at the nearest distance is looked at, for the ties
        if (nearest && distance > nearest->distance) break;
        const Vec2 p = worldPoint + step;
        if (p.x < 0 || p.y < 0 || p.x >= window.width || p.y >= window.height) continue;
        const Node* top = shown.topNodeAt(p, least);
        const auto listed = std::find(nodes.begin(), nodes.end(), top);
        if (listed == nodes.end()) continue;
        const auto rank = size_t(listed - nodes.begin());
        if (rank < nearestRank) {
            nearest = NearestShown{top, distance};
            nearestRank = rank;
        }
    }
    return nearest;
}
