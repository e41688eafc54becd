#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonClipping.h"

namespace engine {

// A skeleton on stage: its own pose and animation state over shared skeleton data. The
// skeleton's origin is the node's position; it animates every frame while the node runs
class SkeletonNode : public Node {
public:
    // Never null: a skeleton that cannot be read gives an empty node (the loader logs why)
    static SkeletonNode* createWithJsonFile(const std::string& skeletonFile,
                                            const std::string& atlasFile, float scale = 1);
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data);

    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // The pose stays as it is
    void clearTracks();
    void clearTrack(int track = 0);
    const TrackEntry* getCurrent(int track = 0) const { return state_.getCurrent(track); }

    // Null when there is none, with one log line the first time a name is missing from the
    // file. The game may set the slot's colour
    Slot* findSlot(const std::string& name);
    Bone* findBone(const std::string& name);
    // False when the file could not be read (or is over a limit) and the node shows nothing
    bool hasSkeleton() const;
    // Why the setup pose shows no picture: null when a slot shows a region or mesh whose
    // picture decoded. Otherwise the file could not be read, or it kept no slot showing a
    // region or mesh (its atlas gave none, its bones or slots were refused), or none of their
    // pictures decoded
    const char* whyNothingShows() const;
    // Hidden, the skeleton still animates and sends its events but draws nothing, and the
    // node's box is its own, so a stand-in among its children shows in its place
    void setSkeletonHidden(bool hidden) { skeletonHidden_ = hidden; }
    void setToSetupPose();

    Skeleton& getSkeleton() { return skeleton_; }
    const Skeleton& getSkeleton() const { return skeleton_; }
    AnimationState& getState() { return state_; }

    void update(float delta) override;
    void draw(DrawContext& context, const DrawItem& item) override;
    // The box of every attachment's current world vertices, in the parent's space; with
    // nothing drawn, the node's own box from its content size
    Rect getBoundingBox() const override;

private:
    void reportMissing(const char* kind, const std::string& name) const;

    explicit SkeletonNode(std::shared_ptr<const SkeletonData> data);
    void drawPart(DrawContext& context, const DrawItem& item, const Slot& slot,
                  const TexturedPart& part, const Color4F& light, Color4B lightColor);

    Skeleton skeleton_;
    AnimationState state_;
    std::vector<Vertex> scratch_;
    SkeletonClipping clipper_;
    bool skeletonHidden_ = false;
};

}  // namespace engine
