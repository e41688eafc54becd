#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Skeleton;

// One animation on a track
struct TrackEntry {
    const SkeletonAnimation* animation = nullptr;
    bool loop = false;
    // While queued: seconds after the previous entry started that this one starts
    double delay = 0;
    // Seconds since it started; double, so an entry looping for days keeps its frames exact
    double trackTime = 0;
    uint64_t id = 0;

    // Within one loop for a looping entry; a finished one stays at its last key
    float getAnimationTime() const;
    bool isComplete() const;
};

// Tracks of animations, each playing its current entry and then its queue in order;
// nothing crossfades: an entry replaces the one before it at once
class AnimationState {
public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces the track's entry and everything queued on it. An unknown name logs one line
    // and changes nothing; then the result is null
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry. A delay of 0 or less counts from the end of that
    // entry (for a looping one, the end of its current loop)
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    // Drops every entry; the skeleton keeps the pose it has
    void clearTracks();
    void clearTrack(int track);

    void update(float delta);
    // Poses the skeleton; properties only the previous entry keyed go back to the setup pose
    void apply(Skeleton& skeleton);

    // Null when the track is empty
    const TrackEntry* getCurrent(int track) const;
    size_t getQueueLength(int track) const;

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
        // What apply last posed, so the next entry can undo it
        uint64_t appliedId = 0;
        const SkeletonAnimation* appliedAnimation = nullptr;
    };

    const SkeletonAnimation* findAnimation(int track, const std::string& name) const;
    std::unique_ptr<TrackEntry> makeEntry(const SkeletonAnimation* animation, bool loop);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
