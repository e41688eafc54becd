#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Comparisons of game time allow this much slack so float durations land on their frame
constexpr double kTimeEpsilon = 1e-4;

// Something a node does over time. Time arrives through advance() in double precision, so
// sequences and repeats can hand exact remainders to their next step
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target);
    // Ends the action; the target is forgotten. Safe to call more than once
    virtual void stop();
    virtual bool isDone() const = 0;
    // Feeds dt seconds of game time
    virtual void advance(double dt) = 0;
    void step(float dt) { advance(dt); }
    // Progress from 0 to 1 (eased progress may leave that range)
    virtual void update(float /*progress*/) {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // The action manager's frame counter when the action was added; it is not stepped in that frame
    uint64_t getAddedFrame() const { return addedFrame_; }
    void setAddedFrame(uint64_t frame) { addedFrame_ = frame; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
    uint64_t addedFrame_ = 0;
};

// An action with a duration in seconds; negative or NaN durations act as 0
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration);
    double getElapsed() const { return elapsed_; }
    // Time fed beyond the end, handed on by sequences and repeats. Slightly negative when the
    // action counted as done within kTimeEpsilon of its end, so the next step starts that much
    // later and long chains do not drift. Composites report their own last step's remainder
    virtual double overshoot() const;
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    double elapsed_ = 0;
    float duration_ = 0;
};

// Runs over its duration; update() receives the progress
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void advance(double dt) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    // 0 at the start, exactly 1 once done
    float progress() const;
};

// Acts once, at the first step
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void advance(double dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

private:
    bool done_ = false;
};

}  // namespace engine
