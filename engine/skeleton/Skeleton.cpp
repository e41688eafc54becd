#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

#include "engine/skeleton/Attachment.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& boneData = data_->bones[i];
        bones_[i].data = &boneData;
        bones_[i].parent = boneData.parent >= 0 ? &bones_[size_t(boneData.parent)] : nullptr;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = &bones_[size_t(data_->slots[i].bone)];
    }
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& slot : slots_) setSlotToSetupPose(slot);
    setDrawOrderToSetupPose();
}

void Skeleton::setSlotToSetupPose(Slot& slot) {
    slot.color = slot.data->color;
    slot.attachment = getSetupAttachment(slot);
}

const Attachment* Skeleton::getSetupAttachment(const Slot& slot) const {
    const std::string& key = slot.data->attachmentName;
    return key.empty() ? nullptr : getAttachment(size_t(slot.data->index), key);
}

void Skeleton::setDrawOrderToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = int(i);
}

void Skeleton::updateWorldTransform() {
    for (Bone& bone : bones_) bone.updateWorldTransform(position, scale);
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
    skin_ = data_->findSkin(name);
}

const Attachment* Skeleton::getAttachment(size_t slot, const std::string& key) const {
    if (skin_) {
        if (const Attachment* attachment = skin_->getAttachment(slot, key)) return attachment;
    }
    return data_->defaultSkin ? data_->defaultSkin->getAttachment(slot, key) : nullptr;
}

const std::vector<float>& Skeleton::computeWorldVertices(const Slot& slot) const {
    worldVertices_.resize(slot.attachment ? slot.attachment->getVertexCount() * 2 : 0);
    if (slot.attachment)
        slot.attachment->computeWorldVertices(*slot.bone, bones_, worldVertices_.data());
    return worldVertices_;
}

std::optional<Rect> Skeleton::computeBounds() const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    for (const Slot& slot : slots_) {
        const std::vector<float>& vertices = computeWorldVertices(slot);
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            minX = std::min(minX, vertices[i]);
            maxX = std::max(maxX, vertices[i]);
            minY = std::min(minY, vertices[i + 1]);
            maxY = std::max(maxY, vertices[i + 1]);
        }
    }
    if (minX > maxX) return std::nullopt;
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
