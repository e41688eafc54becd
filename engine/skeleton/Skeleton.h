#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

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

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setSlotToSetupPose(Slot& slot);
    void setDrawOrderToSetupPose();

    // Parents first, so one pass is enough
    void updateWorldTransform();

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    // Null or unknown names fall back to the default skin alone
    void setSkin(const std::string& name);
    const Attachment* getSetupAttachment(const Slot& slot) const;
    // The active skin's attachment for that key, else the default skin's; null when neither has it
    const Attachment* getAttachment(size_t slot, const std::string& key) const;

    // The box around every attached slot's world vertices; nullopt when nothing is attached
    std::optional<Rect> computeBounds() const;
    // Two floats per vertex; reused between calls
    const std::vector<float>& computeWorldVertices(const Slot& slot) const;

    Color4F color;
    Vec2 position;
    Vec2 scale{1, 1};

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
    mutable std::vector<float> worldVertices_;
};

}  // namespace engine
