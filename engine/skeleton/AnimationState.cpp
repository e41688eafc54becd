/*
 * Plays animations on the tracks of a skeleton, crossfades between entries and tells listeners
 * what happens to them. A frame needs update, which moves the clocks, switches to queued entries
 * and retires finished fades, and then apply, which poses the skeleton and notes the times it
 * reached for the next update. Two chains hang off a track's current entry: next leads to the
 * queued ones, mixingFrom to the older ones still fading out. entries_ owns the entries, and the
 * tracks and chains hold plain pointers to them. Changes are first put in queue_, and drain then
 * tells the listeners and frees entries that ended or were dropped.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Angles.h"
#include "engine/skeleton/BoneTimelines.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SlotTimelines.h"

namespace engine {

namespace {

// How a fading-out entry applies each timeline. Subsequent: a lower entry keys the property
// too, so it blends normally. First: the first to key it; it mixes from the setup pose. Hold:
// the entry mixing in keys it too, so this one holds it fully until the fade ends. HoldMix:
// as Hold, fading out over the mix of an entry further on that does not key it
enum TimelineMode : uint8_t { kSubsequent, kFirst, kHold, kHoldMix };

// A slot's attachment state this apply, above the state counter: keyed only by entries fading
// out (back to setup at the end), or keyed by one that counts
constexpr int kAttachmentSetup = 1, kAttachmentCurrent = 2;

// Zero has a sign of its own here: in applyRotateTimeline a last difference of 0 differs from both
// directions, so the turn may pick its direction afresh.
float sign(float v) {
    return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f;
}

}  // namespace

// A looping animation of 2 seconds at track time 5 is at 1, one that does not loop stays at 2. The
// zero test keeps fmod from dividing by a zero duration, which would give NaN.
float TrackEntry::getAnimationTime() const {
    const float duration = animation->duration;
    if (loop) return duration == 0 ? 0 : std::fmod(trackTime, duration);
    return std::min(trackTime, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// Entries still alive are freed with entries_ and no End or Dispose is told for them; call
// clearTracks first if listeners must hear of it.
AnimationState::~AnimationState() = default;

// Both setAnimation and addAnimation pass through here before touching a track, so a bad track or
// name leaves the state as it was, and trackSlot can rely on an index from 0 to kMaxTracks - 1.
const SkeletonAnimation* AnimationState::findAnimation(int track, const std::string& name) const {
    const SkeletonData& data = data_.getSkeletonData();
    if (track < 0 || track >= kMaxTracks) {
        log("AnimationState: %s: no track %d (0 to %d)", data.fileName.c_str(), track,
            kMaxTracks - 1);
        return nullptr;
    }
    const SkeletonAnimation* animation = data.findAnimation(name);
    // insert reports whether the name is new to the set, so a name asked for every frame is logged
    // once and not flooded.
    if (!animation && data.reportedMissingAnimations.insert(name).second)
        log("AnimationState: %s has no animation %s", data.fileName.c_str(), name.c_str());
    return animation;
}

// Grows tracks_ and queueTails_ together, so one index fits both. The reference returned lasts
// until the next growth of tracks_.
TrackEntry*& AnimationState::trackSlot(int track) {
    if (size_t(track) >= tracks_.size()) {
        tracks_.resize(size_t(track) + 1, nullptr);
        queueTails_.resize(tracks_.size(), nullptr);
    }
    return tracks_[size_t(track)];
}

// The mix time is looked up for the pair of animations once, when the entry is made; with nothing
// before it the entry starts without a crossfade. The pointer returned stays valid until drain
// erases the entry from entries_.
TrackEntry* AnimationState::newEntry(int track, const SkeletonAnimation* animation, bool loop,
                                     const TrackEntry* last) {
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->trackIndex = track;
    entry->loop = loop;
    entry->mixDuration = last ? data_.getMix(last->animation, animation) : 0;
    TrackEntry* made = entry.get();
    entries_.emplace(made, std::move(entry));
    return made;
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    const SkeletonAnimation* animation = findAnimation(track, name);
    if (!animation) return nullptr;
    bool interrupt = true;
    TrackEntry* current = trackSlot(track);
    if (current) {
        if (current->nextTrackLast == -1) {
            // Never applied: nothing to fade out of, so it goes at once
            tracks_[size_t(track)] = current->mixingFrom;
            // The entry that this one was fading out of, if there is one, becomes current again
            // and the new entry fades out of that. It was already told of its interruption when it
            // was first replaced, hence interrupt turns false.
            queue(TrackEventType::Interrupt, *current);
            queue(TrackEventType::End, *current);
            disposeNext(*current);
            current = current->mixingFrom;
            interrupt = false;
        } else {
            disposeNext(*current);
        }
    }
    TrackEntry* entry = newEntry(track, animation, loop, current);
    setCurrent(track, entry, interrupt);
    // disposeNext dropped the old queue, so the tail must move to the new entry; a stale tail
    // would point at an entry that drain is about to free.
    queueTails_[size_t(track)] = entry;
    drain();
    return entry;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop,
                                         float delay) {
    const SkeletonAnimation* animation = findAnimation(track, name);
    if (!animation) return nullptr;
    TrackEntry* last = trackSlot(track);
    // The game queues hundreds: the track keeps its last entry rather than walking to it
    if (last && queueTails_[size_t(track)]) last = queueTails_[size_t(track)];
    TrackEntry* entry = newEntry(track, animation, loop, last);
    queueTails_[size_t(track)] = entry;
    // A NaN or infinite delay would spoil the comparisons in update, so it counts as 0, which
    // means after the previous entry.
    if (!std::isfinite(delay)) delay = 0;
    if (!last) {
        setCurrent(track, entry, true);
        drain();
    } else {
        last->next = entry;
        if (delay <= 0) {
            // Counted from the end of the previous entry, and early by the mix time so the
            // crossfade ends when it does
            const float duration = last->animation->duration;
            // With a duration of 2, a looping entry at track time 5 gives 2 * (1 + 2) = 6, the end
            // of its third loop; a mix time of 0.2 then makes the delay 5.8. An entry that does
            // not loop and has run past its end counts from its present track time, so the delay
            // does not lie in the past. A last entry that is itself still queued has a track time
            // of 0.
            if (duration != 0) {
                if (last->loop)
                    delay += duration * (1 + std::floor(last->trackTime / duration));
                else
                    delay += std::max(duration, last->trackTime);
                delay -= data_.getMix(last->animation, animation);
            } else {
                // No end to count from and no loop to divide by: the entry is due as soon as the
                // track time of the last one is reached.
                delay = last->trackTime;
            }
        }
    }
    entry->delay = delay;
    return entry;
}

// Makes entry current and hangs the former current entry, with whatever it was still fading out
// of, below it as mixingFrom. It only queues the events; the caller drains once its own changes
// are done.
void AnimationState::setCurrent(int track, TrackEntry* entry, bool interrupt) {
    TrackEntry* from = trackSlot(track);
    tracks_[size_t(track)] = entry;
    if (from) {
        if (interrupt) queue(TrackEventType::Interrupt, *from);
        entry->mixingFrom = from;
        from->mixingTo = entry;
        entry->mixTime = 0;
        // An entry interrupted while it was still fading in fades out from where it got to
        if (from->mixingFrom && from->mixDuration > 0)
            entry->interruptAlpha *= std::min(1.0f, from->mixTime / from->mixDuration);
        // The rotation totals belong to the fade in. Emptying them makes the next apply see a
        // first frame and start the totals anew for the fade out.
        from->timelinesRotation_.clear();
    }
    queue(TrackEventType::Start, *entry);
}

// Only queues the disposals: the entries live until drain, so following next after queueing is
// fine. The entry passed in stays.
void AnimationState::disposeNext(TrackEntry& entry) {
    for (TrackEntry* next = entry.next; next; next = next->next)
        queue(TrackEventType::Dispose, *next);
    entry.next = nullptr;
}

void AnimationState::clearTracks() {
    const bool wasDraining = draining_;
    // Set by hand so that the drain inside clearTrack returns at once. Listeners then hear of the
    // changes after the last track is gone, and do not add to tracks_ while the loop walks it.
    // When called from a listener the flag was already set, and the outer drain goes on with the
    // new events.
    draining_ = true;
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(int(i));
    tracks_.clear();
    queueTails_.clear();
    draining_ = wasDraining;
    drain();
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || size_t(track) >= tracks_.size() || !tracks_[size_t(track)]) return;
    TrackEntry* current = tracks_[size_t(track)];
    queue(TrackEventType::End, *current);
    disposeNext(*current);
    // Ends the entries fading out too, from the newest to the oldest, taking the links apart on
    // the way.
    for (TrackEntry* entry = current; entry->mixingFrom;) {
        TrackEntry* from = entry->mixingFrom;
        queue(TrackEventType::End, *from);
        entry->mixingFrom = nullptr;
        entry->mixingTo = nullptr;
        entry = from;
    }
    tracks_[size_t(track)] = nullptr;
    queueTails_[size_t(track)] = nullptr;
    drain();
}

void AnimationState::update(float delta) {
    // Time does not run backwards here, and a NaN would stick in the track times for good.
    if (!std::isfinite(delta) || delta < 0) delta = 0;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* current = tracks_[i];
        if (!current) continue;
        // apply wrote the next values; moving them over here opens the window for the events of
        // the coming apply, from the time last shown up to the new one.
        current->animationLast = current->nextAnimationLast;
        current->trackLast = current->nextTrackLast;
        keepLoopTimeSmall(*current);
        float currentDelta = delta * current->timeScale;
        // The part of the step beyond the delay is played: a delay of 0.1 and a step of 0.25 start
        // the entry 0.15 in.
        if (current->delay > 0) {
            current->delay -= currentDelta;
            if (current->delay > 0) continue;
            currentDelta = -current->delay;
            current->delay = 0;
        }
        if (TrackEntry* next = current->next) {
            // The switch looks at the time of the previous apply, so the entry that ends shows
            // its last frame once more; the time past the delay carries over
            const float nextTime = current->trackLast - next->delay;
            if (nextTime >= 0) {
                // With a delay of 1, a last applied time of 1.05, a step of 0.016 and time scales
                // of 1, the next entry starts at 0.05 + 0.016 = 0.066. A time scale of 0 would
                // divide by zero, so then nothing carries over.
                next->delay = 0;
                next->trackTime += current->timeScale == 0
                                       ? 0
                                       : (nextTime / current->timeScale + delta) * next->timeScale;
                current->trackTime += currentDelta;
                setCurrent(int(i), next, true);
                for (TrackEntry* e = next; e->mixingFrom; e = e->mixingFrom) e->mixTime += delta;
                continue;
            }
        } else if (current->trackLast >= current->trackEnd && !current->mixingFrom) {
            // Reached with nothing queued and nothing fading out, so the track is left empty and
            // later frames skip it.
            tracks_[i] = nullptr;
            queueTails_[i] = nullptr;
            queue(TrackEventType::End, *current);
            disposeNext(*current);
            continue;
        }
        if (current->mixingFrom && updateMixingFrom(*current, delta)) {
            // Every entry fading out has finished
            TrackEntry* from = current->mixingFrom;
            // Cut the chain before queueing the ends, so that current no longer points at entries
            // drain will free.
            current->mixingFrom = nullptr;
            if (from) from->mixingTo = nullptr;
            for (; from; from = from->mixingFrom) queue(TrackEventType::End, *from);
        }
        current->trackTime += currentDelta;
    }
    drain();
}

void AnimationState::keepLoopTimeSmall(TrackEntry& entry) {
    // Track times are floats, as in the editor: a loop that runs for hours would lose its
    // frames' precision. Whole loops taken off every time leave every pose and event as it is
    constexpr float kLongest = 3600;
    const double duration = entry.animation->duration;
    if (!entry.loop || duration <= 0 || entry.trackTime < kLongest) return;
    // Never past the previous frame's time, which the next frame compares with
    const double earliest =
        entry.trackLast >= 0 ? std::min(entry.trackTime, entry.trackLast) : double(entry.trackTime);
    // With a duration of 2, a track time of 3601 and a last time of 3600.5, the shift is 3600 and
    // the times become 1 and 0.5. The next entry's delay is measured on this same clock and must
    // move along, or it would start 3600 seconds late.
    const double shift = std::floor(earliest / duration) * duration;
    entry.trackTime = float(double(entry.trackTime) - shift);
    if (entry.trackLast >= 0) entry.trackLast = float(double(entry.trackLast) - shift);
    if (entry.nextTrackLast >= 0) entry.nextTrackLast = float(double(entry.nextTrackLast) - shift);
    if (entry.next) entry.next->delay = float(double(entry.next->delay) - shift);
}

// Works from the oldest fade up and returns true when the whole chain below the entry is done;
// update then ends what is left of it. A null mixingFrom counts as done.
bool AnimationState::updateMixingFrom(TrackEntry& to, float delta) {
    TrackEntry* from = to.mixingFrom;
    if (!from) return true;
    const bool finished = updateMixingFrom(*from, delta);
    from->animationLast = from->nextAnimationLast;
    from->trackLast = from->nextTrackLast;
    // Only once the entry fading out was applied at least once
    if (to.mixTime > 0 && to.mixTime >= to.mixDuration) {
        // totalAlpha is what the last apply gave this entry's timelines together. While it is
        // above 0 the entry still shows, for instance through a held timeline, and taking it out
        // of the middle of the chain would make the pose jump.
        if (from->totalAlpha == 0 || to.mixDuration == 0) {
            to.mixingFrom = from->mixingFrom;
            if (from->mixingFrom) from->mixingFrom->mixingTo = &to;
            // The new neighbour was fading out scaled by the removed entry's interruptAlpha, so
            // that factor passes on with the link.
            to.interruptAlpha = from->interruptAlpha;
            queue(TrackEventType::End, *from);
        }
        return finished;
    }
    // The entry's own clock follows its time scale, the crossfade runs on the plain step: slowing
    // an animation does not lengthen its fade.
    from->trackTime += delta * from->timeScale;
    to.mixTime += delta;
    return false;
}

void AnimationState::apply(Skeleton& skeleton) {
    // Must come before the modes are read: they depend on the chains, and timelineHoldMix_ points
    // at entries that may have been freed since.
    if (animationsChanged_) computeTimelineModes();
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* current = tracks_[i];
        if (!current || current->delay > 0) continue;
        // The lowest track mixes from the setup pose where nothing keys a property
        MixBlend blend = i == 0 ? MixBlend::First : current->mixBlend;
        float mix = current->alpha;
        // The entries fading out are applied first and the current one over them, at its alpha
        // times the fraction of the crossfade done. An entry past its trackEnd with nothing queued
        // is applied at 0, which lets go of what it keyed.
        if (current->mixingFrom)
            mix *= applyMixingFrom(*current, skeleton, blend);
        else if (current->trackTime >= current->trackEnd && !current->next)
            mix = 0;

        const float animationLast = current->animationLast;
        const float animationTime = current->getAnimationTime();
        const auto& timelines = current->animation->timelines;
        // At full strength on the lowest track, or when adding, the stored modes and rotation
        // totals are not needed.
        if ((i == 0 && mix == 1) || blend == MixBlend::Add) {
            for (const auto& timeline : timelines) {
                if (timeline->getKind() == Timeline::Kind::Attachment)
                    applyAttachmentTimeline(*timeline, skeleton, animationTime, blend, true);
                else
                    timeline->apply(skeleton, animationLast, animationTime, &events_, mix, blend,
                                    MixDirection::In);
            }
        } else {
            const bool firstFrame = current->timelinesRotation_.empty();
            // Two floats for each timeline, the total turned and the last difference, hence the
            // index t * 2 below.
            if (firstFrame) current->timelinesRotation_.assign(timelines.size() * 2, 0);
            for (size_t t = 0; t < timelines.size(); ++t) {
                const Timeline& timeline = *timelines[t];
                // A property that nothing lower keyed blends from the setup pose, not from what an
                // earlier frame left in the skeleton.
                const MixBlend timelineBlend =
                    current->timelineModes_[t] == kSubsequent ? blend : MixBlend::Setup;
                if (timeline.getKind() == Timeline::Kind::Rotate) {
                    applyRotateTimeline(timeline, skeleton, animationTime, mix, timelineBlend,
                                        *current, t * 2, firstFrame);
                } else if (timeline.getKind() == Timeline::Kind::Attachment) {
                    applyAttachmentTimeline(timeline, skeleton, animationTime, timelineBlend, true);
                } else {
                    timeline.apply(skeleton, animationLast, animationTime, &events_, mix,
                                   timelineBlend, MixDirection::In);
                }
            }
        }
        queueEvents(*current, animationTime);
        events_.clear();
        // Kept apart from animationLast until the next update, because queueEvents and the
        // timelines still need the older time during this apply.
        current->nextAnimationLast = animationTime;
        current->nextTrackLast = current->trackTime;
    }
    // Slots whose attachment only entries fading out keyed go back to their setup attachment,
    // after every timeline ran: deform keys of this frame saw the keyed one
    const int setupState = unkeyedState_ + kAttachmentSetup;
    for (Slot& slot : skeleton.getSlots())
        if (slot.attachmentState == setupState)
            slot.setAttachment(skeleton.getSetupAttachment(slot));
    // At a counter of 4 the marks are 5 and 6; the next apply counts from 6, so both old marks are
    // no longer above the counter and read as untouched.
    unkeyedState_ += 2;
    drain();
}

void AnimationState::applyAttachmentTimeline(const Timeline& timeline, Skeleton& skeleton,
                                             float time, MixBlend blend, bool attachments) {
    const auto& keys = static_cast<const AttachmentTimeline&>(timeline);
    Slot& slot = skeleton.getSlots()[size_t(keys.slot)];
    // An entry fading out (attachments false) still shows its key for the rest of this apply,
    // then the slot goes back to setup unless an entry that counts keyed it
    auto show = [&](const Attachment* attachment) {
        slot.setAttachment(attachment);
        if (attachments) slot.attachmentState = unkeyedState_ + kAttachmentCurrent;
    };
    // Before the first key a blend from setup shows the setup attachment, while other blends leave
    // the slot as lower entries set it.
    if (time < keys.times.front()) {
        if (blend == MixBlend::Setup || blend == MixBlend::First)
            show(skeleton.getSetupAttachment(slot));
    } else {
        // The last key at or before the time: with keys at 0, 0.5 and 1, time 0.5 gives upper
        // bound 2 and so key 1. The test above rules out an index below 0.
        size_t key = size_t(std::upper_bound(keys.times.begin(), keys.times.end(), time) -
                            keys.times.begin()) -
                     1;
        const std::optional<std::string>& name = keys.names[key];
        // A key without a name empties the slot.
        show(name ? skeleton.getAttachment(size_t(keys.slot), *name) : nullptr);
    }
    // Marks the slot as touched unless this apply already marked it, so a mark left by an entry
    // that counts is not lowered to setup.
    if (slot.attachmentState <= unkeyedState_)
        slot.attachmentState = unkeyedState_ + kAttachmentSetup;
}

// Applies the entry that to is fading out of, after the older ones below it, and returns the
// fraction of the crossfade done, by which the caller scales the incoming entry.
float AnimationState::applyMixingFrom(TrackEntry& to, Skeleton& skeleton, MixBlend blend) {
    TrackEntry& from = *to.mixingFrom;
    if (from.mixingFrom) applyMixingFrom(from, skeleton, blend);

    float mix;
    if (to.mixDuration == 0) {
        // A switch without a crossfade: one frame that puts the old entry's keys back
        mix = 1;
        if (blend == MixBlend::First) blend = MixBlend::Setup;
    } else {
        mix = std::min(1.0f, to.mixTime / to.mixDuration);
        // The lowest track keeps mixing from setup; above it the entry fades out with the blend it
        // was played with, not that of its successor.
        if (blend != MixBlend::First) blend = from.mixBlend;
    }
    // The comparisons are strict, so the default thresholds of 0 switch these off for the whole
    // fade, and 0.5 keeps them for its first half.
    std::vector<const AnimationEvent*>* events = mix < from.eventThreshold ? &events_ : nullptr;
    const bool attachments = mix < from.attachmentThreshold;
    const bool drawOrder = mix < from.drawOrderThreshold;
    const float animationLast = from.animationLast;
    const float animationTime = from.getAnimationTime();
    const auto& timelines = from.animation->timelines;
    // With alpha 1, an interruptAlpha of 0.25 and a mix of 0.4, a held timeline gets 0.25 and a
    // fading one 0.25 * 0.6 = 0.15.
    const float alphaHold = from.alpha * to.interruptAlpha, alphaMix = alphaHold * (1 - mix);

    if (blend == MixBlend::Add) {
        for (const auto& timeline : timelines)
            timeline->apply(skeleton, animationLast, animationTime, events, alphaMix, blend,
                            MixDirection::Out);
    } else {
        const bool firstFrame = from.timelinesRotation_.empty();
        if (firstFrame) from.timelinesRotation_.assign(timelines.size() * 2, 0);
        // Summed afresh each apply for updateMixingFrom, which keeps the entry linked while the
        // sum is not 0.
        from.totalAlpha = 0;
        for (size_t t = 0; t < timelines.size(); ++t) {
            const Timeline& timeline = *timelines[t];
            const Timeline::Kind kind = timeline.getKind();
            MixDirection direction = MixDirection::Out;
            MixBlend timelineBlend;
            float alpha;
            switch (from.timelineModes_[t]) {
                case kSubsequent:
                    // A lower entry has already set the draw order, so past the threshold that one
                    // stands.
                    if (!drawOrder && kind == Timeline::Kind::DrawOrder) continue;
                    timelineBlend = blend;
                    alpha = alphaMix;
                    break;
                case kFirst:
                    timelineBlend = MixBlend::Setup;
                    alpha = alphaMix;
                    break;
                case kHold:
                    timelineBlend = MixBlend::Setup;
                    alpha = alphaHold;
                    break;
                default: {
                    timelineBlend = MixBlend::Setup;
                    const TrackEntry& holdMix = *from.timelineHoldMix_[t];
                    // Held in full until the entry further on starts to mix in, then faded out
                    // over that mix. computeHold picks an entry with a mixDuration above 0, so
                    // this does not divide by zero.
                    alpha = alphaHold * std::max(0.0f, 1 - holdMix.mixTime / holdMix.mixDuration);
                    break;
                }
            }
            from.totalAlpha += alpha;
            if (kind == Timeline::Kind::Rotate) {
                applyRotateTimeline(timeline, skeleton, animationTime, alpha, timelineBlend, from,
                                    t * 2, firstFrame);
                continue;
            }
            if (kind == Timeline::Kind::Attachment) {
                applyAttachmentTimeline(timeline, skeleton, animationTime, timelineBlend,
                                        attachments);
                continue;
            }
            if (timelineBlend == MixBlend::Setup && kind == Timeline::Kind::DrawOrder && drawOrder)
                direction = MixDirection::In;
            timeline.apply(skeleton, animationLast, animationTime, events, alpha, timelineBlend,
                           direction);
        }
    }
    // A switch without a crossfade fires nothing from the old entry. events_ is shared scratch
    // space and is emptied either way, or the next entry would queue these events as its own.
    if (to.mixDuration > 0) queueEvents(from, animationTime);
    events_.clear();
    from.nextAnimationLast = animationTime;
    from.nextTrackLast = from.trackTime;
    return mix;
}

// Mixes a bone's rotation while remembering, in two floats at index, the total turned and the last
// difference.
void AnimationState::applyRotateTimeline(const Timeline& timeline, Skeleton& skeleton, float time,
                                         float alpha, MixBlend blend, TrackEntry& entry,
                                         size_t index, bool firstFrame) {
    std::vector<float>& rotations = entry.timelinesRotation_;
    if (firstFrame) rotations[index] = 0;
    // At full strength the result does not depend on the way round, so no total is needed.
    if (alpha == 1) {
        timeline.apply(skeleton, 0, time, nullptr, 1, blend, MixDirection::In);
        return;
    }
    const auto& rotate = static_cast<const RotateTimeline&>(timeline);
    Bone& bone = skeleton.getBones()[size_t(rotate.bone)];
    const float setup = bone.data->rotation;
    float r1, r2;
    // Before the first key a blend from setup puts the bone at its setup rotation, First eases it
    // towards setup, and others leave it alone.
    if (time < rotate.times.front()) {
        if (blend == MixBlend::Setup) bone.rotation = setup;
        if (blend != MixBlend::First) return;
        r1 = bone.rotation;
        r2 = setup;
    } else {
        r1 = blend == MixBlend::Setup ? setup : bone.rotation;
        r2 = setup + rotate.valueAt(time);
    }
    // Mixing by angle would turn the long way when the shortest route crosses half a turn
    // between frames; the total turned so far keeps the direction it started with
    float total;
    const float diff = wrapDegrees(r2 - r1);
    if (diff == 0) {
        total = rotations[index];
    } else {
        // Say the difference goes from 170 to 190 degrees, wrapped to -170. The signs differ but
        // 170 is above 90, so this is half a turn and the direction stays positive. The total is
        // -170 plus 360, or 190, and at an alpha of 0.5 the bone turns 95 degrees on, not 85 back.
        float lastTotal = firstFrame ? 0 : rotations[index];
        const float lastDiff = firstFrame ? diff : rotations[index + 1];
        const bool current = diff > 0;
        bool direction = lastTotal >= 0;
        // Crossing zero, not half a turn, changes direction; past a whole turn that loses one
        if (sign(lastDiff) != sign(diff) && std::fabs(lastDiff) <= 90) {
            if (std::fabs(lastTotal) > 180) lastTotal += 360 * sign(lastTotal);
            direction = current;
        }
        // lastTotal less its remainder is the whole turns made so far, to which the new difference
        // is added.
        total = diff + lastTotal - std::fmod(lastTotal, 360.0f);
        if (direction != current) total += 360 * sign(lastTotal);
        rotations[index] = total;
    }
    rotations[index + 1] = diff;
    bone.rotation = wrapDegrees(r1 + total * alpha);
}

// Queues the events the timelines collected in events_, with Complete put in its place between
// those of the loop that ended and those of the new one.
void AnimationState::queueEvents(TrackEntry& entry, float animationTime) {
    const float duration = entry.animation->duration;
    // With a duration of 1, a last time of 0.9 and a track time of 1.1, an event at 0.95 goes out
    // first, then Complete since 0.9 is greater than 0.1, then an event at 0.05. Before the first
    // apply trackLast is -1, so an event at time 0 is not taken for one of a new loop.
    const float lastWrapped = duration == 0 ? 0 : std::fmod(entry.trackLast, duration);
    size_t i = 0;
    // Events before the end of a loop come before its complete
    for (; i < events_.size(); ++i) {
        const AnimationEvent* event = events_[i];
        if (event->time < lastWrapped) break;
        if (event->time > duration) continue;
        queue(TrackEventType::Event, entry, event);
    }
    bool complete;
    // A loop is complete when its wrapped time went backwards. Without a loop it is the one apply
    // that reaches the end, as animationLast is at the duration afterwards.
    if (entry.loop)
        complete = duration == 0 || lastWrapped > std::fmod(entry.trackTime, duration);
    else
        complete = animationTime >= duration && entry.animationLast < duration;
    if (complete) queue(TrackEventType::Complete, entry);
    for (; i < events_.size(); ++i) {
        if (events_[i]->time < 0) continue;
        queue(TrackEventType::Event, entry, events_[i]);
    }
}

// Goes from the lowest track up, and on each from the oldest entry fading out to the current one,
// which is the order apply uses. propertyIds_ gathers the properties met so far, so the first
// entry to claim one is the one that mixes it from setup.
void AnimationState::computeTimelineModes() {
    animationsChanged_ = false;
    propertyIds_.clear();
    for (TrackEntry* entry : tracks_) {
        if (!entry) continue;
        while (entry->mixingFrom) entry = entry->mixingFrom;
        for (; entry; entry = entry->mixingTo)
            if (!entry->mixingTo || entry->mixBlend != MixBlend::Add) computeHold(*entry);
    }
}

// Chooses a mode for each timeline of one entry; it relies on propertyIds_ holding what the
// entries applied before it have claimed.
void AnimationState::computeHold(TrackEntry& entry) {
    const TrackEntry* to = entry.mixingTo;
    const auto& timelines = entry.animation->timelines;
    entry.timelineModes_.assign(timelines.size(), kSubsequent);
    entry.timelineHoldMix_.assign(timelines.size(), nullptr);
    // The entry mixing in asks for its predecessor to be held whole, whether or not it keys the
    // same properties.
    if (to && to->holdPrevious) {
        std::fill(entry.timelineModes_.begin(), entry.timelineModes_.end(), kHold);
        return;
    }
    for (size_t t = 0; t < timelines.size(); ++t) {
        const Timeline& timeline = *timelines[t];
        const uint64_t id = timeline.getPropertyId();
        if (std::find(propertyIds_.begin(), propertyIds_.end(), id) != propertyIds_.end()) {
            entry.timelineModes_[t] = kSubsequent;
            continue;
        }
        propertyIds_.push_back(id);
        const Timeline::Kind kind = timeline.getKind();
        // Attachments, draw order and events switch rather than blend, so holding them would gain
        // nothing. A property the next entry does not key has to fade out by itself.
        if (!to || kind == Timeline::Kind::Attachment || kind == Timeline::Kind::DrawOrder ||
            kind == Timeline::Kind::Event || !to->animation->hasTimeline(id)) {
            entry.timelineModes_[t] = kFirst;
            continue;
        }
        // If two entries both keyed a property and faded by mix, it would dip towards setup
        // halfway, so the outgoing one holds.
        entry.timelineModes_[t] = kHold;
        // Skips the successors that key the property as well. The first that does not is where it
        // has to fade out; without a mix time there, or without such an entry, it stays a plain
        // hold.
        for (TrackEntry* next = to->mixingTo; next; next = next->mixingTo) {
            if (next->animation->hasTimeline(id)) continue;
            if (next->mixDuration > 0) {
                entry.timelineModes_[t] = kHoldMix;
                entry.timelineHoldMix_[t] = next;
            }
            break;
        }
    }
}

const TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
    return tracks_[size_t(track)];
}

// Counts the waiting entries, not the one playing, by walking the list.
size_t AnimationState::getQueueLength(int track) const {
    size_t length = 0;
    if (const TrackEntry* current = getCurrent(track))
        for (const TrackEntry* next = current->next; next; next = next->next) ++length;
    return length;
}

void AnimationState::queue(TrackEventType type, TrackEntry& entry, const AnimationEvent* event) {
    queue_.push_back({type, &entry, event});
    // These two change the chains of entries fading in and out, from which the timeline modes are
    // worked out.
    if (type == TrackEventType::Start || type == TrackEventType::End) animationsChanged_ = true;
}

// A call from within a listener returns at once and leaves its events to the loop already running,
// so listeners are not nested and events keep their order.
void AnimationState::drain() {
    if (draining_) return;
    draining_ = true;
    // Listeners may queue more; they are handled in this same pass
    for (size_t i = 0; i < queue_.size(); ++i) {
        // A copy, since a listener that queues more can make the vector move its elements.
        const QueuedEvent item = queue_[i];
        TrackEntry& entry = *item.entry;
        auto tell = [&](TrackEventType type) {
            if (entry.listener) entry.listener(type, entry, item.event);
            if (listener_) listener_(type, entry, item.event);
        };
        tell(item.type);
        // An entry that ends is freed after it
        if (item.type == TrackEventType::End) tell(TrackEventType::Dispose);
        if (item.type == TrackEventType::End || item.type == TrackEventType::Dispose)
            entries_.erase(&entry);
    }
    queue_.clear();
    draining_ = false;
}

}  // namespace engine
