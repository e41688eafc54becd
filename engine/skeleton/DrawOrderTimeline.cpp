/*
 * Rebuilds the skeleton's draw order in full from the last key at or before time, or returns it to
 * the setup order. Nothing is interpolated and alpha is ignored, since an order has no halfway
 * state.
 */
#include "engine/skeleton/DrawOrderTimeline.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

void setDrawOrder(Skeleton& skeleton, const std::vector<DrawOrderTimeline::Move>& moves) {
    std::vector<int>& order = skeleton.getDrawOrder();
    order.assign(skeleton.getSlots().size(), -1);
    for (const DrawOrderTimeline::Move& move : moves) order[size_t(move.to)] = move.slot;
    // The slots that stay fill the places left, in their setup order
    size_t next = 0, nextMove = 0;
    for (int& place : order) {
        if (place != -1) continue;
        // Passes over slots that a move has already placed, which relies on moves being sorted by
        // slot. With four slots and slot 0 moved to place 2, the order becomes 1, 2, 0, 3.
        while (nextMove < moves.size() && size_t(moves[nextMove].slot) <= next) {
            if (size_t(moves[nextMove].slot) == next) ++next;
            ++nextMove;
        }
        place = int(next++);
    }
}

}  // namespace

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time,
                              std::vector<const AnimationEvent*>*, float, MixBlend blend,
                              MixDirection direction) const {
    if ((direction == MixDirection::Out && blend == MixBlend::Setup) ||
        (time < times.front() && (blend == MixBlend::Setup || blend == MixBlend::First))) {
        skeleton.setDrawOrderToSetupPose();
        return;
    }
    if (time < times.front()) return;
    // A key at or before time exists by now, so the subtraction cannot go below zero.
    size_t key = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    if (moves[key].empty())
        skeleton.setDrawOrderToSetupPose();
    else
        setDrawOrder(skeleton, moves[key]);
}

}  // namespace engine
