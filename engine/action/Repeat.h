#pragma once

#include <cstdint>

#include "engine/action/ChildClock.h"

namespace engine {

// Runs a body again and again, each run starting with the exact time the last one left over,
// so the phase holds however long it repeats. A body that takes no time runs once a frame,
// never in a loop that holds the frame up
class RepeatedAction : public ActionInterval {
public:
    ~RepeatedAction() override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return runs_ >= times_; }
    void advance(double dt) override;
    double overshoot() const override { return isDone() ? clock_.time() : 0; }

protected:
    RepeatedAction() = default;
    bool initWithAction(FiniteTimeAction* action, uint64_t times, float duration);
    // Starts the body if it is not running; false when that stopped this action
    bool startBody();
    // Stops the running body and counts the run; false when that stopped this action
    bool endBody();

    FiniteTimeAction* inner_ = nullptr;
    uint64_t times_ = 0;
    // Finished runs of the body
    uint64_t runs_ = 0;
    bool innerRunning_ = false;
    ChildClock clock_;
};

// Runs the body the given number of times; up to 4294967295 are counted exactly
class Repeat : public RepeatedAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    uint64_t getTimes() const { return times_; }
    // Seeks to progress × duration, for an easing wrapped round the repeat
    void update(float progress) override;

protected:
    Repeat() = default;
};

// Runs the body until stopped. It has no duration of its own, so it cannot be eased
class RepeatForever : public RepeatedAction {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

protected:
    RepeatForever() = default;
};

}  // namespace engine
