#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

float TrackEntry::getAnimationTime() const {
    double duration = animation->duration;
    if (loop) return duration > 0 ? float(std::fmod(trackTime, duration)) : 0;
    return float(std::min(trackTime, duration));
}

bool TrackEntry::isComplete() const {
    return trackTime >= animation->duration;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

const SkeletonAnimation* AnimationState::findAnimation(int track, const std::string& name) const {
    if (track < 0 || track >= kMaxTracks) {
        log("AnimationState: %s: no track %d (0 to %d)", data_->fileName.c_str(), track,
            kMaxTracks - 1);
        return nullptr;
    }
    const SkeletonAnimation* animation = data_->findAnimation(name);
    if (!animation && data_->reportedMissingAnimations.insert(name).second)
        log("AnimationState: %s has no animation %s", data_->fileName.c_str(), name.c_str());
    return animation;
}

std::unique_ptr<TrackEntry> AnimationState::makeEntry(const SkeletonAnimation* animation,
                                                      bool loop) {
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    entry->id = nextId_++;
    return entry;
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    const SkeletonAnimation* animation = findAnimation(track, name);
    if (!animation) return nullptr;
    if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
    Track& t = tracks_[size_t(track)];
    t.queue.clear();
    t.current = makeEntry(animation, loop);
    return t.current.get();
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop,
                                         float delay) {
    const SkeletonAnimation* animation = findAnimation(track, name);
    if (!animation) return nullptr;
    if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
    Track& t = tracks_[size_t(track)];
    if (!t.current) return setAnimation(track, name, loop);

    const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
    double start = std::isfinite(delay) ? delay : 0;
    if (start <= 0) {
        double duration = last.animation->duration;
        if (duration <= 0)
            start = last.trackTime;
        else if (last.loop)
            start += duration * (1 + std::floor(last.trackTime / duration));
        else
            start += std::max(duration, last.trackTime);
        start = std::max(start, 0.0);
    }
    auto entry = makeEntry(animation, loop);
    entry->delay = start;
    t.queue.push_back(std::move(entry));
    return t.queue.back().get();
}

void AnimationState::clearTracks() {
    tracks_.clear();
}

void AnimationState::clearTrack(int track) {
    if (track >= 0 && size_t(track) < tracks_.size()) tracks_[size_t(track)] = Track{};
}

void AnimationState::update(float delta) {
    if (!std::isfinite(delta) || delta < 0) delta = 0;
    for (Track& t : tracks_) {
        if (!t.current) continue;
        t.current->trackTime += delta;
        // Several short entries may end within one frame: each takes over the time left
        while (!t.queue.empty() && t.current->trackTime >= t.queue.front()->delay) {
            double carried = t.current->trackTime - t.queue.front()->delay;
            t.current = std::move(t.queue.front());
            t.queue.pop_front();
            t.current->trackTime = carried;
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    // Undo first, so one track's reset never wipes what another track poses this frame
    for (Track& t : tracks_) {
        if (!t.current || t.current->id == t.appliedId) continue;
        if (t.appliedAnimation) t.appliedAnimation->resetKeyed(skeleton);
        t.appliedId = t.current->id;
        t.appliedAnimation = t.current->animation;
    }
    for (const Track& t : tracks_)
        if (t.current) t.current->animation->apply(skeleton, t.current->getAnimationTime());
}

const TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
    return tracks_[size_t(track)].current.get();
}

size_t AnimationState::getQueueLength(int track) const {
    if (track < 0 || size_t(track) >= tracks_.size()) return 0;
    return tracks_[size_t(track)].queue.size();
}

}  // namespace engine
