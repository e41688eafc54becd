#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// Where time falls among the keys: the key at or before it, and how far towards the next one
struct KeyPosition {
    size_t key = 0;
    float fraction = 0;
};

// Nullopt before the first key
std::optional<KeyPosition> locate(const std::vector<float>& times, float time) {
    if (times.empty() || time < times.front()) return std::nullopt;
    size_t next = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    if (next >= times.size()) return KeyPosition{times.size() - 1, 0};
    size_t key = next - 1;
    float span = times[next] - times[key];
    return KeyPosition{key, span > 0 ? (time - times[key]) / span : 1.0f};
}

// Turning from one angle to another goes the short way round
float wrapDegrees(float degrees) {
    return degrees - 360 * std::floor((degrees + 180) / 360);
}

Vec2 interpolate(const BoneTimeline& timeline, const KeyPosition& at) {
    const Vec2 from = timeline.values[at.key];
    if (at.key + 1 >= timeline.values.size()) return from;
    const Vec2 to = timeline.values[at.key + 1];
    float t = timeline.curves[at.key].apply(at.fraction);
    if (timeline.property == BoneTimeline::Property::Rotate)
        return {from.x + wrapDegrees(to.x - from.x) * t, 0};
    return from + (to - from) * t;
}

Color4F interpolate(const ColorTimeline& timeline, const KeyPosition& at) {
    const Color4F from = timeline.colors[at.key];
    if (at.key + 1 >= timeline.colors.size()) return from;
    const Color4F to = timeline.colors[at.key + 1];
    float t = timeline.curves[at.key].apply(at.fraction);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

void setBoneProperty(Bone& bone, BoneTimeline::Property property, std::optional<Vec2> keyed) {
    const BoneData& setup = *bone.data;
    switch (property) {
        case BoneTimeline::Property::Rotate:
            bone.rotation = setup.rotation + (keyed ? keyed->x : 0);
            break;
        case BoneTimeline::Property::Translate:
            bone.x = setup.x + (keyed ? keyed->x : 0);
            bone.y = setup.y + (keyed ? keyed->y : 0);
            break;
        case BoneTimeline::Property::Scale:
            bone.scaleX = setup.scaleX * (keyed ? keyed->x : 1);
            bone.scaleY = setup.scaleY * (keyed ? keyed->y : 1);
            break;
        case BoneTimeline::Property::Shear:
            bone.shearX = setup.shearX + (keyed ? keyed->x : 0);
            bone.shearY = setup.shearY + (keyed ? keyed->y : 0);
            break;
    }
}

void setDrawOrder(Skeleton& skeleton, const std::vector<DrawOrderTimeline::Move>& moves) {
    std::vector<int>& order = skeleton.getDrawOrder();
    order.assign(skeleton.getSlots().size(), -1);
    for (const DrawOrderTimeline::Move& move : moves) order[size_t(move.to)] = move.slot;
    // The slots that stay fill the places left, in their setup order
    size_t next = 0, nextMove = 0;
    for (int& place : order) {
        if (place != -1) continue;
        while (nextMove < moves.size() && size_t(moves[nextMove].slot) <= next) {
            if (size_t(moves[nextMove].slot) == next) ++next;
            ++nextMove;
        }
        place = int(next++);
    }
}

void setAttachment(Skeleton& skeleton, Slot& slot, const std::optional<std::string>& name) {
    slot.attachment = name ? skeleton.getAttachment(size_t(slot.data->index), *name) : nullptr;
}

}  // namespace

void SkeletonAnimation::apply(Skeleton& skeleton, float time) const {
    std::vector<Bone>& bones = skeleton.getBones();
    std::vector<Slot>& slots = skeleton.getSlots();
    for (const BoneTimeline& timeline : boneTimelines) {
        auto at = locate(timeline.times, time);
        setBoneProperty(bones[size_t(timeline.bone)], timeline.property,
                        at ? std::optional<Vec2>(interpolate(timeline, *at)) : std::nullopt);
    }
    for (const ColorTimeline& timeline : colorTimelines) {
        Slot& slot = slots[size_t(timeline.slot)];
        auto at = locate(timeline.times, time);
        slot.color = at ? interpolate(timeline, *at) : slot.data->color;
    }
    for (const AttachmentTimeline& timeline : attachmentTimelines) {
        Slot& slot = slots[size_t(timeline.slot)];
        if (auto at = locate(timeline.times, time)) {
            setAttachment(skeleton, slot, timeline.names[at->key]);
        } else {
            slot.attachment = skeleton.getSetupAttachment(slot);
        }
    }
    for (const DrawOrderTimeline& timeline : drawOrderTimelines) {
        auto at = locate(timeline.times, time);
        if (at)
            setDrawOrder(skeleton, timeline.moves[at->key]);
        else
            skeleton.setDrawOrderToSetupPose();
    }
}

void SkeletonAnimation::resetKeyed(Skeleton& skeleton) const {
    std::vector<Bone>& bones = skeleton.getBones();
    std::vector<Slot>& slots = skeleton.getSlots();
    for (const BoneTimeline& timeline : boneTimelines)
        setBoneProperty(bones[size_t(timeline.bone)], timeline.property, std::nullopt);
    for (const ColorTimeline& timeline : colorTimelines) {
        Slot& slot = slots[size_t(timeline.slot)];
        slot.color = slot.data->color;
    }
    for (const AttachmentTimeline& timeline : attachmentTimelines) {
        Slot& slot = slots[size_t(timeline.slot)];
        slot.attachment = skeleton.getSetupAttachment(slot);
    }
    if (!drawOrderTimelines.empty()) skeleton.setDrawOrderToSetupPose();
}

}  // namespace engine
