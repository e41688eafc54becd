#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/skeleton/AnimationEvent.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/ConstraintData.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Skin.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

// Everything read from one skeleton file at one scale; shared by every skeleton made from it
struct SkeletonData {
    std::string fileName;
    std::string version;
    // The setup pose's box around all attachments, as the file gives it
    Rect setupBounds;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<PathConstraintData> pathConstraints;
    // Each on its own, so event keys can point at it
    std::vector<std::unique_ptr<AnimationEventData>> events;
    std::vector<std::unique_ptr<Skin>> skins;
    // Null when the file has no skin called "default"
    const Skin* defaultSkin = nullptr;
    std::vector<SkeletonAnimation> animations;
    // Keeps the page textures alive as long as the attachments that show them
    std::shared_ptr<const Atlas> atlas;
    // How many things in the file could not be read (a missing file counts as one)
    size_t problemCount = 0;

    // -1 when not found
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const SkeletonAnimation* findAnimation(const std::string& name) const;
    const AnimationEventData* findEvent(const std::string& name) const;

    // Animation names asked for and not found, so each costs one log line however often the
    // game asks for it (a skeleton that failed to load is asked for its idles hundreds of times)
    mutable std::set<std::string> reportedMissingAnimations;
    // The same for slots and bones ("slot Tongue", "bone head"), which the game looks up on
    // every fade of a letter's face, and for the picture the game shows instead of a skeleton
    // that shows nothing ("picture alphabet_1.png")
    mutable std::set<std::string> reportedMissingParts;
};

}  // namespace engine
