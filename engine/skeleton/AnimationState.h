#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/skeleton/AnimationStateData.h"
#include "engine/skeleton/Timeline.h"

namespace engine {

class Skeleton;
struct AnimationEvent;
struct TrackEntry;

// What happens to a track entry: it starts, another interrupts it, it ends (no longer applied),
// it completes a loop or its animation, it is freed (dispose), or one of its events fires
enum class TrackEventType { Start, Interrupt, End, Complete, Dispose, Event };

// Event is set for TrackEventType::Event only. The entry is valid until its dispose
using TrackListener = std::function<void(TrackEventType, TrackEntry&, const AnimationEvent*)>;

// One animation on a track
struct TrackEntry {
    const SkeletonAnimation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    // Seconds until it starts; while queued, seconds after the previous entry started
    float delay = 0;
    // Seconds since it started
    float trackTime = 0;
    // The track time as of the previous apply, -1 before the first
    float trackLast = -1, nextTrackLast = -1;
    float trackEnd = std::numeric_limits<float>::max();
    // The animation time of the previous apply: events after it and up to now fire
    float animationLast = -1, nextAnimationLast = -1;
    float timeScale = 1, alpha = 1;
    // The crossfade from the entry before: seconds done and seconds it takes
    float mixTime = 0, mixDuration = 0;
    float interruptAlpha = 1, totalAlpha = 0;
    MixBlend mixBlend = MixBlend::Replace;
    bool holdPrevious = false;
    // Below these mix fractions an entry fading out still fires events, switches attachments
    // and draw order
    float eventThreshold = 0, attachmentThreshold = 0, drawOrderThreshold = 0;
    TrackListener listener;

    TrackEntry* next = nullptr;
    TrackEntry* mixingFrom = nullptr;
    TrackEntry* mixingTo = nullptr;

    // Within one loop for a looping entry; a finished one stays at its last key
    float getAnimationTime() const;
    bool isComplete() const { return trackTime >= animation->duration; }

private:
    friend class AnimationState;
    // How each timeline blends while this entry fades out, and the rotation mixing state
    std::vector<uint8_t> timelineModes_;
    std::vector<TrackEntry*> timelineHoldMix_;
    std::vector<float> timelinesRotation_;
};

// Tracks of animations, each playing its current entry and then its queue in order, the
// outgoing entry fading out over the mix time of the pair
class AnimationState {
public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    AnimationStateData& getData() { return data_; }
    // Called for every entry, after the entry's own listener
    void setListener(TrackListener listener) { listener_ = std::move(listener); }

    // Replaces the track's entry (which fades out over the mix time) and everything queued on
    // it. An unknown name logs one line and changes nothing; then the result is null
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry. A delay of 0 or less counts from the end of that
    // entry (for a looping one, the end of its current loop), less the mix time
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    // Drops every entry; the skeleton keeps the pose it has
    void clearTracks();
    void clearTrack(int track);

    void update(float delta);
    void apply(Skeleton& skeleton);

    // Null when the track is empty
    const TrackEntry* getCurrent(int track) const;
    size_t getQueueLength(int track) const;

private:
    struct QueuedEvent {
        TrackEventType type;
        TrackEntry* entry;
        const AnimationEvent* event;
    };

    const SkeletonAnimation* findAnimation(int track, const std::string& name) const;
    TrackEntry* newEntry(int track, const SkeletonAnimation* animation, bool loop,
                         const TrackEntry* last);
    TrackEntry*& trackSlot(int track);
    void setCurrent(int track, TrackEntry* entry, bool interrupt);
    void disposeNext(TrackEntry& entry);
    void keepLoopTimeSmall(TrackEntry& entry);
    bool updateMixingFrom(TrackEntry& to, float delta);
    float applyMixingFrom(TrackEntry& to, Skeleton& skeleton, MixBlend blend);
    void applyRotateTimeline(const Timeline& timeline, Skeleton& skeleton, float time, float alpha,
                             MixBlend blend, TrackEntry& entry, size_t index, bool firstFrame);
    void applyAttachmentTimeline(const Timeline& timeline, Skeleton& skeleton, float time,
                                 MixBlend blend, bool attachments);
    void queueEvents(TrackEntry& entry, float animationTime);
    void computeTimelineModes();
    void computeHold(TrackEntry& entry);

    void queue(TrackEventType type, TrackEntry& entry, const AnimationEvent* event = nullptr);
    void drain();

    AnimationStateData data_;
    std::vector<TrackEntry*> tracks_;
    // Each track's last entry, queued or current
    std::vector<TrackEntry*> queueTails_;
    std::unordered_map<TrackEntry*, std::unique_ptr<TrackEntry>> entries_;
    std::vector<const AnimationEvent*> events_;
    std::vector<QueuedEvent> queue_;
    std::vector<uint64_t> propertyIds_;
    TrackListener listener_;
    bool draining_ = false;
    bool animationsChanged_ = false;
    // Grows by two every apply, so slots' attachment states need no reset
    int unkeyedState_ = 0;
};

}  // namespace engine
