/*
 * Builds a pose from shared skeleton data and keeps its world transforms up to date. The
 * constructor links bones, slots and constraints by pointer, then lays out a flat list of steps,
 * takes the setup pose and runs the list once. Each later update replays that list, so the sorting
 * cost is paid only on construction and when a skin change may bring other paths. Attachments are
 * looked up in the active skin first and the default skin second, and their world vertices go
 * through one shared buffer.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/PathAttachment.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Sized once before any address is taken: parents, children, slots and constraints all point
    // into this vector, and growing it later would leave them dangling.
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& boneData = data_->bones[i];
        Bone& bone = bones_[i];
        bone.data = &boneData;
        bone.skeleton = this;
        // A negative parent marks a root, whose parent pointer is left alone.
        if (boneData.parent >= 0) {
            bone.parent = &bones_[size_t(boneData.parent)];
            bone.parent->children.push_back(&bone);
        }
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = &bones_[size_t(data_->slots[i].bone)];
    }
    auto bonesOf = [&](const std::vector<int>& indices) {
        std::vector<Bone*> list;
        list.reserve(indices.size());
        for (int index : indices) list.push_back(&bones_[size_t(index)]);
        return list;
    };
    for (const IkConstraintData& c : data_->ikConstraints)
        ikConstraints_.push_back({&c, bonesOf(c.bones), &bones_[size_t(c.target)]});
    for (const TransformConstraintData& c : data_->transformConstraints)
        transformConstraints_.push_back({&c, bonesOf(c.bones), &bones_[size_t(c.target)]});
    // Unlike the other two kinds, a path constraint targets a slot, because the path is whatever
    // that slot shows.
    for (const PathConstraintData& c : data_->pathConstraints) {
        PathConstraint constraint;
        constraint.data = &c;
        constraint.bones = bonesOf(c.bones);
        constraint.target = &slots_[size_t(c.targetSlot)];
        pathConstraints_.push_back(std::move(constraint));
    }
    // The steps must exist before the first world update, and the pose must be set before it is
    // read.
    buildUpdateOrder();
    setToSetupPose();
    updateWorldTransform();
}

// Sorts bones and constraints into one list. The sorted flag means a bone's current place in the
// list still holds; a constraint clears it below the bones it moves, so they are posed again
// afterwards. For a root with children t and arm, a hand under arm, and one-bone IK on arm aiming
// at t, the list is root, t, arm, Ik, hand.
void Skeleton::buildUpdateOrder() {
    updateOrder_.clear();
    resetBones_.clear();
    for (Bone& bone : bones_) bone.sorted = false;
    // Constraints in their order; each pulls in the bones it reads first
    const size_t constraintCount =
        ikConstraints_.size() + transformConstraints_.size() + pathConstraints_.size();
    // Orders count across all three kinds together. Each value places at most one constraint, with
    // IK looked at first, so the data should number them from 0 without gaps or repeats.
    for (size_t order = 0; order < constraintCount; ++order) {
        bool found = false;
        for (size_t i = 0; i < ikConstraints_.size() && !found; ++i) {
            IkConstraint& c = ikConstraints_[i];
            if (size_t(c.data->order) != order) continue;
            found = true;
            addBoneStep(*c.target);
            Bone& parent = *c.bones.front();
            addBoneStep(parent);
            // With two bones the last one gets no step of its own here, so its applied pose may
            // have to be filled in beforehand.
            if (c.bones.size() > 1) resetBeforeConstraint(*c.bones.back());
            updateOrder_.push_back({UpdateStep::Kind::Ik, i});
            unsortChildren(parent.children);
            // Must follow the unsorting, which would clear it again. The mark keeps the last bone
            // from getting another step that would overwrite the constraint's result.
            c.bones.back()->sorted = true;
        }
        for (size_t i = 0; i < transformConstraints_.size() && !found; ++i) {
            TransformConstraint& c = transformConstraints_[i];
            if (size_t(c.data->order) != order) continue;
            found = true;
            addBoneStep(*c.target);
            for (Bone* bone : c.bones) {
                if (c.data->local) {
                    // Local constraints read the bone's applied pose before it is updated
                    if (bone->parent) addBoneStep(*bone->parent);
                    resetBeforeConstraint(*bone);
                } else {
                    addBoneStep(*bone);
                }
            }
            updateOrder_.push_back({UpdateStep::Kind::Transform, i});
            // Two separate loops, because one constrained bone may lie below another: in a single
            // loop, unsorting a later bone's children could clear a mark just set.
            for (Bone* bone : c.bones) unsortChildren(bone->children);
            for (Bone* bone : c.bones) bone->sorted = true;
        }
        for (size_t i = 0; i < pathConstraints_.size() && !found; ++i) {
            PathConstraint& c = pathConstraints_[i];
            if (size_t(c.data->order) != order) continue;
            found = true;
            // Every path the slot may show, in any skin it may use
            const size_t slotIndex = size_t(c.target->data->index);
            Bone& slotBone = *c.target->bone;
            // The second entry is null when the default skin is already the active one, so it is
            // not walked twice.
            const Skin* skins[] = {skin_,
                                   skin_ != data_->defaultSkin ? data_->defaultSkin : nullptr};
            for (const Skin* skin : skins) {
                if (!skin) continue;
                if (const Skin::SlotAttachments* attachments = skin->getAttachments(slotIndex))
                    for (const auto& [key, attachment] : *attachments)
                        addPathAttachmentBones(attachment.get(), slotBone);
            }
            // The attachment shown now may come from neither skin, since a skin change leaves
            // slots as they are.
            addPathAttachmentBones(c.target->attachment, slotBone);
            for (Bone* bone : c.bones) addBoneStep(*bone);
            updateOrder_.push_back({UpdateStep::Kind::Path, i});
            for (Bone* bone : c.bones) unsortChildren(bone->children);
            for (Bone* bone : c.bones) bone->sorted = true;
        }
    }
    // Picks up bones no constraint touched and those unsorted above. A bone may therefore appear
    // in the list more than once.
    for (Bone& bone : bones_) addBoneStep(bone);
}

// Climbs to the nearest sorted ancestor and adds steps on the way back down, so a parent comes
// before its child.
void Skeleton::addBoneStep(Bone& bone) {
    if (bone.sorted) return;
    if (bone.parent) addBoneStep(*bone.parent);
    bone.sorted = true;
    updateOrder_.push_back({UpdateStep::Kind::Bone, size_t(bone.data->index)});
}

void Skeleton::addPathAttachmentBones(const Attachment* attachment, Bone& slotBone) {
    if (!attachment || attachment->getType() != AttachmentType::Path) return;
    const auto& path = static_cast<const PathAttachment&>(*attachment);
    // Without weights the vertices follow the slot's bone alone; with them, every bone named in
    // the influences must be posed first.
    if (!path.isWeighted()) {
        addBoneStep(slotBone);
        return;
    }
    for (const VertexAttachment::Influence& influence : path.influences)
        addBoneStep(bones_[size_t(influence.bone)]);
}

// Clears the whole branch below a moved bone, so that the next request for any of these bones adds
// a fresh step. Bones already unsorted are not descended into.
void Skeleton::unsortChildren(const std::vector<Bone*>& children) {
    for (Bone* bone : children) {
        if (bone->sorted) unsortChildren(bone->children);
        bone->sorted = false;
    }
}

// Only steps already in the list count: a bone posed earlier in the update needs no reset. The
// second search keeps a bone shared by several constraints from being listed twice.
void Skeleton::resetBeforeConstraint(Bone& bone) {
    bool updated = std::any_of(updateOrder_.begin(), updateOrder_.end(), [&](const UpdateStep& s) {
        return s.kind == UpdateStep::Kind::Bone && s.index == size_t(bone.data->index);
    });
    if (!updated && std::find(resetBones_.begin(), resetBones_.end(), &bone) == resetBones_.end())
        resetBones_.push_back(&bone);
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) bone.setToSetupPose();
    for (IkConstraint& c : ikConstraints_) c.setToSetupPose();
    for (TransformConstraint& c : transformConstraints_) c.setToSetupPose();
    for (PathConstraint& c : pathConstraints_) c.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& slot : slots_) setSlotToSetupPose(slot);
    setDrawOrderToSetupPose();
}

void Skeleton::setSlotToSetupPose(Slot& slot) {
    slot.color = slot.data->color;
    slot.darkColor = slot.data->darkColor;
    // Even the same attachment starts again in its own shape
    slot.deform.clear();
    slot.setAttachment(getSetupAttachment(slot));
}

// The name goes through the active skin, so the same slot may get another attachment after
// setSkin.
const Attachment* Skeleton::getSetupAttachment(const Slot& slot) const {
    const std::string& key = slot.data->attachmentName;
    return key.empty() ? nullptr : getAttachment(size_t(slot.data->index), key);
}

void Skeleton::setDrawOrderToSetupPose() {
    drawOrder_.resize(slots_.size());
    // Slot i draws at place i, as in the data.
    for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = int(i);
}

void Skeleton::updateWorldTransform() {
    // Runs before any step, so a constraint that reaches one of these bones first finds this
    // frame's local pose and not what the last update left.
    for (Bone* bone : resetBones_) {
        bone->ax = bone->x;
        bone->ay = bone->y;
        bone->arotation = bone->rotation;
        bone->ascaleX = bone->scaleX;
        bone->ascaleY = bone->scaleY;
        bone->ashearX = bone->shearX;
        bone->ashearY = bone->shearY;
        bone->appliedValid = true;
    }
    for (const UpdateStep& step : updateOrder_) {
        switch (step.kind) {
            case UpdateStep::Kind::Bone:
                bones_[step.index].updateWorldTransform();
                break;
            case UpdateStep::Kind::Ik:
                ikConstraints_[step.index].apply();
                break;
            case UpdateStep::Kind::Transform:
                transformConstraints_[step.index].apply();
                break;
            case UpdateStep::Kind::Path:
                pathConstraints_[step.index].apply();
                break;
        }
    }
}

Bone* Skeleton::findBone(const std::string& name) {
    int index = data_->findBone(name);
    return index < 0 ? nullptr : &bones_[size_t(index)];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int index = data_->findSlot(name);
    return index < 0 ? nullptr : &slots_[size_t(index)];
}

void Skeleton::setSkin(const std::string& name) {
    // Only path constraints look at the skin while sorting, so without them the existing order
    // stands.
    skin_ = data_->findSkin(name);
    // The paths a slot may show depend on the skin
    if (!pathConstraints_.empty()) buildUpdateOrder();
}

const Attachment* Skeleton::getAttachment(size_t slot, const std::string& key) const {
    if (skin_) {
        if (const Attachment* attachment = skin_->getAttachment(slot, key)) return attachment;
    }
    return data_->defaultSkin ? data_->defaultSkin->getAttachment(slot, key) : nullptr;
}

const std::vector<float>& Skeleton::computeWorldVertices(const Slot& slot) const {
    // The buffer is shared by all slots and written even though the method is const: the next
    // call, including those made by computeBounds, overwrites what the returned reference shows. A
    // slot without an attachment gives an empty list.
    worldVertices_.resize(slot.attachment ? slot.attachment->getWorldVertexCount() * 2 : 0);
    if (slot.attachment) slot.attachment->computeWorldVertices(slot, worldVertices_.data());
    return worldVertices_;
}

std::optional<Rect> Skeleton::computeBounds() const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Inside out to begin with, so the first vertex sets all four sides.
    float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    for (const Slot& slot : slots_) {
        if (!slot.attachment || !slot.attachment->getTexturedPart()) continue;
        const std::vector<float>& vertices = computeWorldVertices(slot);
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            minX = std::min(minX, vertices[i]);
            maxX = std::max(maxX, vertices[i]);
            minY = std::min(minY, vertices[i + 1]);
            maxY = std::max(maxY, vertices[i + 1]);
        }
    }
    // Still inside out, so no vertex was seen. Otherwise vertices (1, 2) and (4, 6) give a box at
    // (1, 2), 3 wide and 4 high.
    if (minX > maxX) return std::nullopt;
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
