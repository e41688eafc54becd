/*
 * Parses a text as a skeleton and then uses the result as a game would. Bone and slot indices are
 * checked before a Skeleton is built from the data, then the setup pose is checked, then poses of
 * the first few animations. The first problem found ends the run and is returned as text. All
 * calls share one atlas, and within a call one Skeleton carries its pose from animation to
 * animation.
 */
#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/io/FileUtils.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/fuzz/ReaderChecks.h"

namespace fuzzing {

namespace {

// Every atlas of the game in one, so a skeleton file of any letter or word finds its regions
std::shared_ptr<const engine::Atlas> gameAtlas() {
    // Built on the first call and kept until the process ends, so a long run of inputs pays for
    // reading the atlases once.
    static const std::shared_ptr<const engine::Atlas> atlas = [] {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(ABC_ASSET_ROOT)) {
            if (entry.path().extension() != ".atlas") continue;
            // The line breaks keep one file's last line from joining the next file's first; an
            // unreadable file adds only blank lines.
            text += "\n" + engine::FileUtils::readFile(entry.path().string()).value_or("") + "\n";
        }
        return engine::Atlas::parse(text, "game.atlas");
    }();
    return atlas;
}

std::string checkPose(const engine::Skeleton& skeleton) {
    const size_t slotCount = skeleton.getSlots().size();
    std::vector<int> order = skeleton.getDrawOrder();
    std::sort(order.begin(), order.end());
    // Once sorted, the order must read 0, 1, 2 and so on, so a repeat or a gap shows up as a
    // mismatch: {0, 2, 2} fails at index 1.
    for (size_t i = 0; i < order.size(); ++i)
        if (order.size() != slotCount || order[i] != int(i))
            return "the draw order is not an order of the slots";
    // Coordinates come in x, y pairs.
    for (const engine::Slot& slot : skeleton.getSlots())
        if (skeleton.computeWorldVertices(slot).size() % 2 != 0)
            return "a slot has an odd number of vertex coordinates";
    // The result is dropped; the call is here to run the bounds code on this pose.
    skeleton.computeBounds();
    return {};
}

}  // namespace

std::string checkSkeletonJson(std::string_view input) {
    auto data = engine::SkeletonJson::read(std::string(input), "fuzz.json", gameAtlas(), 0.5f);
    // A parent of -1 passes as none. Otherwise it must have a lower index than the bone, so bone 3
    // may hang on 0, 1 or 2, which also rules out cycles.
    for (const engine::BoneData& bone : data->bones)
        if (bone.parent < -1 || bone.parent >= bone.index)
            return "bone " + bone.name + " comes before its parent";
    for (const engine::SlotData& slot : data->slots)
        if (slot.bone < 0 || size_t(slot.bone) >= data->bones.size())
            return "slot " + slot.name + " is on a bone that does not exist";

    engine::Skeleton skeleton(data);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    if (std::string problem = checkPose(skeleton); !problem.empty())
        return "setup pose: " + problem;

    // A few animations at their start, middle, end and far past it, looping and not
    constexpr size_t kAnimationsTried = 8;
    for (size_t i = 0; i < std::min(data->animations.size(), kAnimationsTried); ++i) {
        const engine::SkeletonAnimation& animation = data->animations[i];
        for (bool loop : {false, true}) {
            // A new state for each pass starts the animation from time zero again.
            engine::AnimationState state(data);
            state.setAnimation(0, animation.name, loop);
            const float d = animation.duration;
            // These are steps, not times, and they add up: for a duration of 6 they are 0, 2, 1,
            // 3, 6 and 1000, which reach 0, 2, 3, 6, 12 and 1012.
            for (float delta : {0.0f, d / 3, d / 6, d / 2, d, 1000.0f}) {
                state.update(delta);
                state.apply(skeleton);
                skeleton.updateWorldTransform();
                if (std::string problem = checkPose(skeleton); !problem.empty())
                    return "animation " + animation.name + ": " + problem;
            }
        }
    }
    return {};
}

}  // namespace fuzzing
