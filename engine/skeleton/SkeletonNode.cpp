#include "engine/skeleton/SkeletonNode.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/ClippingAttachment.h"
#include "engine/skeleton/SkeletonDataCache.h"

namespace engine {

SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& skeletonFile,
                                               const std::string& atlasFile, float scale) {
    return createWithData(SkeletonDataCache::getInstance()->get(skeletonFile, atlasFile, scale));
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data) {
    // Built by hand, as its skeleton needs the data; the node's init() has nothing to do
    auto* node = new SkeletonNode(std::move(data));
    node->scheduleUpdate();
    node->autorelease();
    return node;
}

// The order of the members matters: skeleton_ is declared before state_, so it copies the pointer
// before state_ takes it by move. With the declarations swapped, skeleton_ could be given an empty
// pointer.
SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data)
    : skeleton_(data), state_(std::move(data)) {}

// Changes the animation state only; the pose follows at the next update(), which applies the state
// to the skeleton.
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
    // insert() tells whether the entry is new. The set belongs to the shared data, so nodes that
    // use the same data log a missing name once between them. The kind is part of the entry, so
    // "slot arm" and "bone arm" are reported separately.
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
    // Judged by the bones alone, so data without a bone counts as no skeleton whatever else it
    // holds.
    return !skeleton_.getData().bones.empty();
}

const char* SkeletonNode::whyNothingShows() const {
    if (!hasSkeleton()) return "the file could not be read";
    bool textured = false;
    for (const Slot& slot : skeleton_.getSlots()) {
        const Attachment* attachment = skeleton_.getSetupAttachment(slot);
        const TexturedPart* part = attachment ? attachment->getTexturedPart() : nullptr;
        if (!part || part->triangles.empty()) continue;
        textured = true;
        const Texture* texture = part->texture();
        if (texture && !texture->isPlaceholder()) return nullptr;
    }
    return textured ? "none of its pictures decoded" : "no slot shows a region or mesh";
}

void SkeletonNode::setToSetupPose() {
    skeleton_.setToSetupPose();
    // Without this the bones' world transforms would still be those of the old pose until the next
    // update(). Tracks that are still set are applied again then.
    skeleton_.updateWorldTransform();
}

void SkeletonNode::update(float delta) {
    state_.update(delta);
    // Must come before the world transforms are worked out, or they would show the previous
    // frame's pose.
    state_.apply(skeleton_);
    skeleton_.updateWorldTransform();
}

void SkeletonNode::draw(DrawContext& context, const DrawItem& item) {
    if (skeletonHidden_) return;
    const Color4F tint = item.color * skeleton_.color;
    const std::vector<Slot>& slots = skeleton_.getSlots();
    for (int index : skeleton_.getDrawOrder()) {
        const Slot& slot = slots[size_t(index)];
        const Attachment* attachment = slot.attachment;
        if (attachment && attachment->getType() == AttachmentType::Clipping) {
            clipper_.clipStart(slot, static_cast<const ClippingAttachment&>(*attachment));
            continue;
        }
        const TexturedPart* part = attachment ? attachment->getTexturedPart() : nullptr;
        if (part && !part->triangles.empty()) {
            const Color4F light = tint * slot.color * attachment->color;
            const Color4B color = DrawContext::toColor4B(light);
            if (color.a > 0) drawPart(context, item, slot, *part, light, color);
        }
        clipper_.clipEnd(slot);
    }
    clipper_.clipEnd();
}

void SkeletonNode::drawPart(DrawContext& context, const DrawItem& item, const Slot& slot,
                            const TexturedPart& part, const Color4F& light, Color4B lightColor) {
    const std::vector<float>& world = skeleton_.computeWorldVertices(slot);
    const float* positions = world.data();
    const float* uvs = part.uvs.data();
    const int* triangles = part.triangles.data();
    // Positions are x, y pairs, so 8 floats make 4 vertices.
    size_t vertexCount = world.size() / 2, indexCount = part.triangles.size();
    if (clipper_.isClipping()) {
        clipper_.clipTriangles(positions, uvs, triangles, indexCount);
        // Clipping can change the number of vertices, so positions, uvs, triangles and both counts
        // must all switch to the clipper's results together.
        positions = clipper_.getVertices().data();
        uvs = clipper_.getUvs().data();
        triangles = clipper_.getTriangles().data();
        vertexCount = clipper_.getVertices().size() / 2;
        indexCount = clipper_.getTriangles().size();
    }
    // Being a member, the buffer keeps its memory between parts and frames.
    scratch_.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        Vec2 p = context.project(item.matrix, positions[2 * i], positions[2 * i + 1]);
        scratch_[i] = {p.x, p.y, lightColor, uvs[2 * i], uvs[2 * i + 1]};
    }
    context.addTriangles(part.texture(), slot.data->blend, scratch_.data(), vertexCount, triangles,
                         indexCount);
    // Two-colour tint: the picture's black turns into the dark colour. Drawn as a second pass
    // of the turned-over picture times the dark colour, added on top, so each pixel ends up
    // light * picture + dark * (1 - picture), at the light colour's alpha
    if (slot.data->hasDarkColor && part.texture() &&
        (slot.darkColor.r > 0 || slot.darkColor.g > 0 || slot.darkColor.b > 0)) {
        // Taking the light colour's alpha makes both passes fade together. With light 1, dark 0.4
        // and a picture value of 0.25, an opaque pixel ends up at 0.25 + 0.4 * 0.75 = 0.55.
        const Color4F dark{slot.darkColor.r, slot.darkColor.g, slot.darkColor.b, light.a};
        const Color4B darkColor = DrawContext::toColor4B(dark);
        // Same positions as the first pass; only the colour changes
        for (Vertex& vertex : scratch_) vertex.color = darkColor;
        // The turned-over pass keeps a region's quad whole rather than its picture's outline
        context.list().addTriangles(part.texture(), BlendMode::Additive, scratch_.data(),
                                    vertexCount, triangles, indexCount, true);
    }
}

Rect SkeletonNode::getBoundingBox() const {
    if (skeletonHidden_) return Node::getBoundingBox();
    std::optional<Rect> bounds = skeleton_.computeBounds();
    // Nothing drawn: the node's own box, which a stand-in for a broken skeleton sets
    if (!bounds) return Node::getBoundingBox();
    return getNodeToParentTransform().applyToRect(*bounds);
}

}  // namespace engine
