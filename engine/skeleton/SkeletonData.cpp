/*
 * Finds the parts of loaded skeleton data by name, with a linear scan that stops at the first
 * match and gives -1 or null when there is none.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

namespace engine {

namespace {

template <typename T>
int indexByName(const std::vector<T>& items, const std::string& name) {
    auto it = std::find_if(items.begin(), items.end(), [&](const T& i) { return i.name == name; });
    return it == items.end() ? -1 : int(it - items.begin());
}

}  // namespace

int SkeletonData::findBone(const std::string& name) const {
    return indexByName(bones, name);
}

int SkeletonData::findSlot(const std::string& name) const {
    return indexByName(slots, name);
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& skin : skins)
        if (skin->getName() == name) return skin.get();
    return nullptr;
}

const SkeletonAnimation* SkeletonData::findAnimation(const std::string& name) const {
    int index = indexByName(animations, name);
    // The pointer goes into the vector itself, so adding animations afterwards can leave it
    // dangling; skins and events are allocated one by one and do not move.
    return index < 0 ? nullptr : &animations[size_t(index)];
}

const AnimationEventData* SkeletonData::findEvent(const std::string& name) const {
    for (const auto& event : events)
        if (event->name == name) return event.get();
    return nullptr;
}

}  // namespace engine
