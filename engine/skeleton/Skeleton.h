#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/IkConstraint.h"
#include "engine/skeleton/PathConstraint.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"
#include "engine/skeleton/TransformConstraint.h"

namespace engine {

// One pose of shared skeleton data: bones, slots and draw order of its own
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& getDataPointer() const { return data_; }

    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    // Indices into the slots, back to front
    std::vector<int>& getDrawOrder() { return drawOrder_; }
    const std::vector<int>& getDrawOrder() const { return drawOrder_; }

    std::vector<IkConstraint>& getIkConstraints() { return ikConstraints_; }
    std::vector<TransformConstraint>& getTransformConstraints() { return transformConstraints_; }
    std::vector<PathConstraint>& getPathConstraints() { return pathConstraints_; }

    void setToSetupPose();
    // Bones and constraints
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setSlotToSetupPose(Slot& slot);
    void setDrawOrderToSetupPose();

    // Bones parents first, each constraint once the bones it reads are posed, then the bones
    // it moves and their children
    void updateWorldTransform();

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    // Null or unknown names fall back to the default skin alone. Slots keep their attachments
    // until the next setup pose or attachment key
    void setSkin(const std::string& name);
    const Skin* getSkin() const { return skin_; }
    const Attachment* getSetupAttachment(const Slot& slot) const;
    // The active skin's attachment for that key, else the default skin's; null when neither has it
    const Attachment* getAttachment(size_t slot, const std::string& key) const;

    // The box around the world vertices of every region and mesh shown; nullopt when there
    // are none
    std::optional<Rect> computeBounds() const;
    // Two floats per vertex; reused between calls
    const std::vector<float>& computeWorldVertices(const Slot& slot) const;

    Color4F color;
    Vec2 position;
    Vec2 scale{1, 1};

private:
    // One step of the world update: a bone, or a constraint of a kind
    struct UpdateStep {
        enum class Kind { Bone, Ik, Transform, Path };
        Kind kind;
        size_t index;
    };

    void buildUpdateOrder();
    void addBoneStep(Bone& bone);
    void addPathAttachmentBones(const Attachment* attachment, Bone& slotBone);
    void unsortChildren(const std::vector<Bone*>& bones);
    void resetBeforeConstraint(Bone& bone);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<IkConstraint> ikConstraints_;
    std::vector<TransformConstraint> transformConstraints_;
    std::vector<PathConstraint> pathConstraints_;
    std::vector<UpdateStep> updateOrder_;
    // Bones whose applied pose must start from their local pose each update, because a
    // constraint reads it before the bone itself is updated
    std::vector<Bone*> resetBones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
    mutable std::vector<float> worldVertices_;
};

}  // namespace engine
