#include "engine/action/Repeat.h"

#include <algorithm>
#include <limits>

namespace engine {

bool RepeatedAction::initWithAction(FiniteTimeAction* action, uint64_t times, float duration) {
    if (!action) return false;
    initWithDuration(duration);
    action->retain();
    inner_ = action;
    times_ = times;
    return true;
}

RepeatedAction::~RepeatedAction() {
    if (inner_) inner_->release();
}

void RepeatedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    runs_ = 0;
    innerRunning_ = false;
    clock_.start(0);
}

void RepeatedAction::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

bool RepeatedAction::startBody() {
    if (innerRunning_) return true;
    innerRunning_ = true;
    inner_->startWithTarget(target_);
    return target_ != nullptr;
}

bool RepeatedAction::endBody() {
    innerRunning_ = false;
    ++runs_;
    inner_->stop();
    return target_ != nullptr;
}

// Call-backs in the body may stop the repeat or remove its node; after every call into the
// body the repeat returns at once when it no longer runs
void RepeatedAction::advance(double dt) {
    dt = std::max(0.0, dt);
    elapsed_ += dt;
    clock_.add(dt);
    while (runs_ < times_) {
        if (!startBody()) return;
        inner_->advance(clock_.take());
        if (!target_ || !inner_->isDone()) return;
        double leftOver = clock_.leftOver(*inner_);
        if (!endBody()) return;
        if (inner_->getDuration() < kTimeEpsilon && runs_ < times_) {
            // The next run starts next frame; this frame's time is used up
            clock_.start(0);
            return;
        }
        clock_.start(leftOver);
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    auto* repeat = new Repeat;
    repeat->initWithAction(action, times,
                           static_cast<float>(double(action->getDuration()) * times));
    repeat->autorelease();
    return repeat;
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), static_cast<unsigned int>(times_));
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, static_cast<unsigned int>(times_)) : nullptr;
}

void Repeat::update(float progress) {
    if (!target_ || times_ == 0) return;
    if (inner_->getDuration() == 0) {
        // Nothing to seek through: one run per call, as when stepped
        if (runs_ < times_ && startBody()) {
            inner_->update(1);
            if (target_) endBody();
        }
        return;
    }
    double runs = progress * double(times_);
    uint64_t run = !(runs > 0) ? 0 : std::min(uint64_t(runs), times_ - 1);
    if (run < runs_) {
        // An easing swung back into an earlier run: undo the current one and start that again
        if (innerRunning_) {
            inner_->update(0);
            if (!target_) return;
            innerRunning_ = false;
            inner_->stop();
            if (!target_) return;
        }
        runs_ = run;
    }
    while (runs_ < run) {
        if (!startBody()) return;
        inner_->update(1);
        if (!target_ || !endBody()) return;
    }
    if (!startBody()) return;
    inner_->update(static_cast<float>(runs - double(run)));
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* repeat = new RepeatForever;
    repeat->initWithAction(action, std::numeric_limits<uint64_t>::max(), 0);
    repeat->autorelease();
    return repeat;
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

}  // namespace engine
