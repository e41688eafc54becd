#include "engine/skeleton/SkeletonNode.h"

#include "engine/base/Log.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonDataCache.h"

namespace engine {

SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& skeletonFile,
                                               const std::string& atlasFile, float scale) {
    return createWithData(SkeletonDataCache::getInstance()->get(skeletonFile, atlasFile, scale));
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto* node = new SkeletonNode(std::move(data));
    node->init();
    node->scheduleUpdate();
    node->autorelease();
    return node;
}

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data)
    : skeleton_(data), state_(data) {}

TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    return state_.setAnimation(track, name, loop);
}

TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return state_.addAnimation(track, name, loop, delay);
}

void SkeletonNode::clearTracks() {
    state_.clearTracks();
}

void SkeletonNode::clearTrack(int track) {
    state_.clearTrack(track);
}

void SkeletonNode::reportMissing(const char* kind, const std::string& name) const {
    const SkeletonData& data = skeleton_.getData();
    if (data.reportedMissingParts.insert(std::string(kind) + " " + name).second)
        log("SkeletonNode: %s has no %s %s", data.fileName.c_str(), kind, name.c_str());
}

Slot* SkeletonNode::findSlot(const std::string& name) {
    Slot* slot = skeleton_.findSlot(name);
    if (!slot) reportMissing("slot", name);
    return slot;
}

Bone* SkeletonNode::findBone(const std::string& name) {
    Bone* bone = skeleton_.findBone(name);
    if (!bone) reportMissing("bone", name);
    return bone;
}

bool SkeletonNode::hasSkeleton() const {
    return !skeleton_.getData().bones.empty();
}

void SkeletonNode::setToSetupPose() {
    skeleton_.setToSetupPose();
    skeleton_.updateWorldTransform();
}

void SkeletonNode::update(float delta) {
    state_.update(delta);
    state_.apply(skeleton_);
    skeleton_.updateWorldTransform();
}

void SkeletonNode::draw(DrawContext& context, const DrawItem& item) {
    const Color4F tint = item.color * skeleton_.color;
    const std::vector<Slot>& slots = skeleton_.getSlots();
    for (int index : skeleton_.getDrawOrder()) {
        const Slot& slot = slots[size_t(index)];
        const Attachment* attachment = slot.attachment;
        const TexturedPart* part = attachment ? attachment->getTexturedPart() : nullptr;
        if (!part || part->triangles.empty()) continue;
        const Color4B color = DrawContext::toColor4B(tint * slot.color * attachment->color);
        if (color.a == 0) continue;

        const std::vector<float>& world = skeleton_.computeWorldVertices(slot);
        scratch_.resize(attachment->getWorldVertexCount());
        for (size_t i = 0; i < scratch_.size(); ++i) {
            Vec2 p = context.project(item.matrix, world[2 * i], world[2 * i + 1]);
            scratch_[i] = {p.x, p.y, color, part->uvs[2 * i], part->uvs[2 * i + 1]};
        }
        context.list().addTriangles(part->texture, slot.data->blend, scratch_.data(),
                                    scratch_.size(), part->triangles.data(),
                                    part->triangles.size());
    }
}

Rect SkeletonNode::getBoundingBox() const {
    std::optional<Rect> bounds = skeleton_.computeBounds();
    // Nothing drawn: the node's own box, which a stand-in for a broken skeleton sets
    if (!bounds) return Node::getBoundingBox();
    return getNodeToParentTransform().applyToRect(*bounds);
}

}  // namespace engine
