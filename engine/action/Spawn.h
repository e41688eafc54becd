#pragma once

#include <vector>

#include "engine/action/ActionList.h"

namespace engine {

// Runs its actions together; it lasts as long as the longest. Each is stopped when it ends
class Spawn : public ActionInterval {
public:
    // Spawn::create(a, b, c, nullptr)
    template <typename... More>
    requires ActionArguments<More...>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(actionList(first, more...));
    }
    // Null entries are left out
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    // Null when an action has no reverse
    Spawn* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return finished_ == actions_.size(); }
    void advance(double dt) override;
    double overshoot() const override { return elapsed_ - end_; }
    // Seeks every action to progress × the spawn's duration, for an easing wrapped round it
    void update(float progress) override;

protected:
    Spawn() = default;

private:
    // Stops an action that has run its course
    bool finish(size_t index);

    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> running_;
    size_t finished_ = 0;
    // When the last of the finished actions ended
    double end_ = 0;
};

}  // namespace engine
