/*
 * Runs timed callbacks for targets, one update call per frame. Per-frame update timers go first,
 * then keyed timers, each on its own clock that moves only while its target is not paused. Removal
 * during an update only marks a timer; marked ones are skipped at once and erased when the update
 * ends. Pausing is recorded per target, so it covers all of that target's timers.
 */
#include "engine/schedule/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/base/Ref.h"

namespace engine {

namespace {

float sanitized(float seconds) {
    return (std::isnan(seconds) || seconds < 0) ? 0.0f : seconds;
}

}  // namespace

Scheduler::~Scheduler() = default;

// Skips timers marked as removed, so a key dropped during an update can be scheduled again at once
// as a new timer.
Scheduler::Timer* Scheduler::find(const std::string& key, const Ref* target, bool isUpdate) const {
    for (const auto& t : timers_)
        if (!t->removed && t->target == target && t->isUpdate == isUpdate && t->key == key)
            return t.get();
    return nullptr;
}

void Scheduler::configure(Timer& timer, float interval, unsigned repeat, float delay) {
    timer.interval = sanitized(interval);
    delay = sanitized(delay);
    // The grid starts where the timer stands now, so a reschedule keeps its place in time
    timer.anchor = timer.elapsed + (delay > 0 ? delay : timer.interval);
    timer.fired = 0;
    // Repeats come on top of the first firing, so a repeat of 2 means 3 firings, and 0 here stands
    // for no limit. Widening before adding keeps large counts from wrapping.
    timer.maxFirings = repeat == kRepeatForever ? 0 : uint64_t(repeat) + 1;
    // The first callback is therefore told the time since scheduling, any delay included.
    timer.lastFire = timer.elapsed;
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (paused) pausedTargets_.insert(target);
    // An existing timer keeps its elapsed time and place in the list; only its callback and timing
    // change.
    if (Timer* existing = find(key, target, false)) {
        existing->callback = std::move(callback);
        configure(*existing, interval, repeat, delay);
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->addedFrame = frame_;
    configure(*timer, interval, repeat, delay);
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (Timer* t = find(key, target, false)) t->removed = true;
    // During an update the erasing waits, as it would shift the list under the loop and could free
    // the timer now running.
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return find(key, target, false) != nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, Callback update, bool paused) {
    if (paused) pausedTargets_.insert(target);
    // A second call keeps the first callback, though a request to pause has already taken effect
    // above.
    if (find({}, target, true)) return;
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->callback = std::move(update);
    timer->isUpdate = true;
    timer->addedFrame = frame_;
    timers_.push_back(std::move(timer));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (Timer* t = find({}, target, true)) t->removed = true;
    if (!updating_) sweep();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (const auto& t : timers_)
        if (t->target == target) t->removed = true;
    // The pause mark goes too, so timers scheduled later for this target do not start out paused.
    pausedTargets_.erase(target);
    if (!updating_) sweep();
}

void Scheduler::unscheduleAll() {
    for (const auto& t : timers_) t->removed = true;
    pausedTargets_.clear();
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(Ref* target) {
    pausedTargets_.insert(target);
}

void Scheduler::resumeTarget(Ref* target) {
    pausedTargets_.erase(target);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return pausedTargets_.count(target) != 0;
}

void Scheduler::run(Timer& timer, double dt) {
    timer.elapsed += dt;
    if (timer.isUpdate) {
        timer.callback(static_cast<float>(dt));
        return;
    }
    // Every-frame timers fire once per frame, however long the frame
    if (timer.interval == 0 && timer.anchor <= timer.elapsed + kTimeEpsilon) {
        // With a zero interval all firings would share one due time, so the grid below cannot
        // space them. With a delay of 0.1 and frames of 0.06, the first call comes at 0.12 and is
        // passed 0.12; the next is passed 0.06.
        timer.fired++;
        timer.callback(static_cast<float>(timer.elapsed - timer.lastFire));
        timer.lastFire = timer.elapsed;
        if (timer.maxFirings && timer.fired >= timer.maxFirings) timer.removed = true;
        return;
    }
    while (!timer.removed) {
        // Due times are counted from the anchor, so late frames add no drift. With an interval of
        // 0.5, a first frame of 1.2 fires for 0.5 and 1.0, passing 0.5 each time; a next frame of
        // 0.4 reaches 1.6 and fires for 1.5.
        double due = timer.anchor + double(timer.fired) * timer.interval;
        if (due > timer.elapsed + kTimeEpsilon) break;
        timer.fired++;
        // Marked before the last callback runs, so scheduling the same key from inside it makes a
        // new timer.
        if (timer.maxFirings && timer.fired >= timer.maxFirings) timer.removed = true;
        float sinceLast = static_cast<float>(due - timer.lastFire);
        timer.lastFire = due;
        // The callback may reschedule this timer; that resets the grid, which the loop follows
        timer.callback(sinceLast);
    }
}

void Scheduler::update(double dt) {
    ++frame_;
    updating_ = true;
    for (int pass = 0; pass < 2; ++pass) {
        bool updates = pass == 0;
        // Timers added meanwhile are appended; they start counting from the next frame
        for (size_t i = 0; i < timers_.size(); ++i) {
            // The pointer outlives a callback that adds timers: the list may move its entries, but
            // each timer has its own allocation.
            Timer* timer = timers_[i].get();
            if (timer->isUpdate != updates || timer->removed || timer->addedFrame == frame_)
                continue;
            // A paused timer's clock stands still, so there are no missed firings to catch up on
            // after resuming.
            if (pausedTargets_.count(timer->target)) continue;
            // A callback may remove the node that owns the timer
            RefPtr<Ref> keep(timer->target);
            run(*timer, dt);
        }
    }
    updating_ = false;
    sweep();
}

void Scheduler::sweep() {
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->removed; });
}

}  // namespace engine
