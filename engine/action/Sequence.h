#pragma once

#include <vector>

#include "engine/action/ActionList.h"
#include "engine/action/ChildClock.h"

namespace engine {

// Runs its steps one after another. Each step starts when the one before it ends, with the
// exact time left over, so instant steps run at once in order and long chains do not drift.
// A step is stopped as soon as the sequence moves past it
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr)
    template <typename... More>
    requires ActionArguments<More...>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(actionList(first, more...));
    }
    // Null entries are left out
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    // The reversed steps in reverse order; null when a step has no reverse
    Sequence* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return current_ >= actions_.size(); }
    void advance(double dt) override;
    double overshoot() const override { return isDone() ? clock_.time() : 0; }
    // Seeks to progress × duration, for an easing wrapped round the sequence
    void update(float progress) override;

protected:
    Sequence() = default;

private:
    // Starts the current step; a step that takes no time acts at once
    bool enter();
    // Ends the current step at its end and moves to the next
    bool leave();

    std::vector<FiniteTimeAction*> actions_;
    // When each step starts, from the sequence's start
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentRunning_ = false;
    ChildClock clock_;
};

}  // namespace engine
