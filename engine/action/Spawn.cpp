/*
 * Starts a set of retained actions on one node and keeps each going until it ends. In advance
 * every running action gets the same dt, while update seeks them by progress; both pass over
 * actions no longer marked in running_. As actions end, finish counts them and keeps the latest
 * end time, from which overshoot gets the time left over.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn;
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        spawn->actions_.push_back(action);
        longest = std::max(longest, action->getDuration());
    }
    spawn->initWithDuration(longest);
    spawn->running_.assign(spawn->actions_.size(), false);
    // Until the first start the spawn counts as done, with nothing marked running.
    spawn->finished_ = spawn->actions_.size();
    spawn->autorelease();
    return spawn;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions_) action->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : actions_) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_ = 0;
    end_ = 0;
    std::fill(running_.begin(), running_.end(), false);
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Marked one at a time, so if this start stops the spawn, stop reaches this action but not
        // the later ones, which never started.
        running_[i] = true;
        actions_[i]->startWithTarget(target);
        if (!target_) return;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (running_[i]) {
            running_[i] = false;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

// Call-backs in the actions may stop the spawn or remove its node; after each action the
// spawn returns at once when it no longer runs

bool Spawn::finish(size_t index) {
    // An action that overshot by 0.1 when elapsed_ is 2.1 ended at 2.0. Taking the maximum keeps
    // the latest end whatever order the actions finish in.
    end_ = std::max(end_, elapsed_ - actions_[index]->overshoot());
    running_[index] = false;
    ++finished_;
    actions_[index]->stop();
    return target_ != nullptr;
}

void Spawn::advance(double dt) {
    dt = std::max(0.0, dt);
    elapsed_ += dt;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        actions_[i]->advance(dt);
        if (!target_) return;
        if (actions_[i]->isDone() && !finish(i)) return;
    }
}

void Spawn::update(float progress) {
    if (!target_) return;
    double time = progress * double(duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        FiniteTimeAction* action = actions_[i];
        float duration = action->getDuration();
        if (duration == 0) {
            // Acts once, then it is over
            action->update(1);
            if (!target_ || !finish(i)) return;
            continue;
        }
        // The longest action follows the easing past either end; shorter ones wait at theirs
        double local = time / duration;
        // In a 2 second spawn at progress 0.75, time is 1.5, so a 1 second action gets 1 instead
        // of 1.5.
        if (duration < duration_) local = std::min(local, 1.0);
        // A timed action is not finished here even at its end, because the easing may swing back;
        // it keeps running until the spawn is stopped.
        action->update(static_cast<float>(local));
        if (!target_) return;
    }
}

}  // namespace engine
