#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Ref;

// Per-target timers keyed by name and per-frame updates. A timer scheduled at t with interval
// i fires at t + delay + k i (without a delay: t + (k + 1) i), catching up when one frame spans
// several periods, and never drifts: each due time is computed from the grid, not accumulated
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // repeat counts the firings after the first; a key already scheduled on the target is updated
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;
    void scheduleUpdate(Ref* target, Callback update, bool paused);
    void unscheduleUpdate(Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Updates first, then timers, each in the order they were scheduled
    void update(double dt);

private:
    struct Timer {
        Ref* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0;
        double elapsed = 0;
        // Due time of firing number `fired` is anchor + fired * interval
        double anchor = 0;
        uint64_t fired = 0;
        uint64_t maxFirings = 0;  // 0: forever
        double lastFire = 0;
        bool removed = false;
        bool isUpdate = false;
        uint64_t addedFrame = 0;
    };
    Timer* find(const std::string& key, const Ref* target, bool isUpdate) const;
    void configure(Timer& timer, float interval, unsigned repeat, float delay);
    void run(Timer& timer, double dt);
    void sweep();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_set<const Ref*> pausedTargets_;
    uint64_t frame_ = 0;
    bool updating_ = false;
};

}  // namespace engine
