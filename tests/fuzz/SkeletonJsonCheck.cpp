#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawContext.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/CaptureRenderer.h"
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

// Draws the skeleton as a frame does, clipping included, a step into its first animation
std::string checkDrawing(const std::shared_ptr<const engine::SkeletonData>& data) {
    engine::SkeletonNode* node = engine::SkeletonNode::createWithData(data);
    if (!data->animations.empty()) node->setAnimation(0, data->animations.front().name, true);
    node->update(1 / 60.0f);
    engine::DrawList list;
    engine::DrawQueue queue;
    engine::DrawContext context(list, {1024, 768});
    node->visit(queue, engine::Mat4::identity(), engine::Color4F{});
    for (const engine::DrawItem& item : queue.items()) item.node->draw(context, item);
    engine::CaptureRenderer renderer;
    renderer.render(list, {1024, 768});
    engine::AutoreleasePool::current().drain();
    const engine::DrawList& drawn = renderer.lastFrame();
    for (int index : drawn.indices())
        if (index < 0 || size_t(index) >= drawn.vertices().size())
            return "a drawn triangle names a vertex that was not drawn";
    return {};
}

}  // namespace

std::string checkSkeletonJson(std::string_view input) {
    auto data = engine::SkeletonJson::read(std::string(input), "fuzz.json", gameAtlas(), 0.5f);
    for (const engine::BoneData& bone : data->bones)
        if (bone.parent < -1 || bone.parent >= bone.index)
            return "bone " + bone.name + " comes before its parent";
    for (const engine::SlotData& slot : data->slots)
        if (slot.bone < 0 || size_t(slot.bone) >= data->bones.size())
            return "slot " + slot.name + " is on a bone that does not exist";

    if (std::string problem = checkDrawing(data); !problem.empty()) return "drawing: " + problem;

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
            engine::AnimationState state(data);
            state.setAnimation(0, animation.name, loop);
            const float d = animation.duration;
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
