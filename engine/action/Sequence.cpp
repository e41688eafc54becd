/*
 * Runs a list of retained steps in order, driven in one of two ways. Stepping with advance feeds
 * frame time through clock_ and carries what one step leaves over into the next; update seeks to a
 * progress, forwards or back, by looking up starts_. Both share current_ and currentRunning_, the
 * step in hand and whether it has been started, so startWithTarget must come first to reset them.
 * A step may stop the sequence, so both go on only while target_ is set.
 */
#include "engine/action/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence;
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        sequence->actions_.push_back(action);
        // Steps lasting 1, 0 and 2 seconds start at 0, 1 and 1, with a total of 3.
        sequence->starts_.push_back(total);
        total += action->getDuration();
    }
    sequence->initWithDuration(static_cast<float>(total));
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_) action->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentRunning_ = false;
    clock_.start(0);
}

void Sequence::stop() {
    if (currentRunning_ && current_ < actions_.size()) {
        // Cleared before the call, so a stop that comes back here from the step does not stop it
        // twice.
        currentRunning_ = false;
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

// Call-backs in the steps may stop the sequence or remove its node; every helper reports
// whether the sequence still runs, and the callers return at once when it does not

bool Sequence::enter() {
    FiniteTimeAction* action = actions_[current_];
    currentRunning_ = true;
    action->startWithTarget(target_);
    // The one update an instant step gets when seeking; leave and update pass over it so that it
    // does not act twice.
    if (target_ && action->getDuration() == 0) action->update(1);
    return target_ != nullptr;
}

bool Sequence::leave() {
    FiniteTimeAction* action = actions_[current_];
    if (action->getDuration() > 0) {
        action->update(1);
        if (!target_) return false;
    }
    currentRunning_ = false;
    ++current_;
    action->stop();
    return target_ != nullptr;
}

void Sequence::advance(double dt) {
    dt = std::max(0.0, dt);
    elapsed_ += dt;
    clock_.add(dt);
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentRunning_) {
            // Set before the start, so that stop also reaches a step whose own start stops the
            // sequence.
            currentRunning_ = true;
            action->startWithTarget(target_);
            if (!target_) return;
        }
        action->advance(clock_.take());
        if (!target_ || !action->isDone()) return;
        // Taken before the step is stopped: if it overshot its end by 0.3, the next step begins
        // with 0.3 on its clock.
        double leftOver = clock_.leftOver(*action);
        currentRunning_ = false;
        ++current_;
        action->stop();
        if (!target_) return;
        clock_.start(leftOver);
    }
}

void Sequence::update(float progress) {
    if (actions_.empty() || !target_) return;
    double time = progress * double(duration_);
    // The last step starting at or before this time; steps that take no time are passed
    auto after = std::upper_bound(starts_.begin(), starts_.end(), time);
    // With starts 0, 1, 1 and time 1, found is 2, so the loop below enters and leaves the instant
    // step at index 1 on its way. A time below 0 gives 0.
    size_t found = after == starts_.begin() ? 0 : size_t(after - starts_.begin()) - 1;

    if (found < current_) {
        // An easing swung back into an earlier step: undo the current one and start that again
        if (currentRunning_) {
            FiniteTimeAction* action = actions_[current_];
            if (action->getDuration() > 0) action->update(0);
            if (!target_) return;
            currentRunning_ = false;
            action->stop();
            if (!target_) return;
        }
        current_ = found;
    }
    while (current_ < found) {
        if (!currentRunning_ && !enter()) return;
        if (!leave()) return;
    }
    if (!currentRunning_ && !enter()) return;
    FiniteTimeAction* action = actions_[current_];
    // The share is not clamped: an easing at 1.1 over starts 0, 1, 1 and 3 seconds gives (3.3 - 1)
    // / 2 = 1.15 for the last step.
    if (action->getDuration() > 0)
        action->update(static_cast<float>((time - starts_[current_]) / action->getDuration()));
}

}  // namespace engine
