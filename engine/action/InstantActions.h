/*
 * Declares actions that do their whole work in one update call, for use among timed steps. Each
 * create stores its arguments in the new action, clone feeds those fields back into create, and
 * update applies them. Where an effect has no opposite, reverse gives a copy rather than null, so
 * a sequence holding such a step can still be reversed.
 */
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Math.h"

namespace engine {

// Calls a function once
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    CallFunc* clone() const override { return create(function_); }
    CallFunc* reverse() const override { return clone(); }
    void update(float progress) override;

protected:
    CallFunc() = default;

private:
    // Each clone copies this, so values captured by copy are separate per clone while captured
    // references stay shared.
    std::function<void()> function_;
};

// Calls a function once with the node that runs it
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    CallFuncN* clone() const override { return create(function_); }
    CallFuncN* reverse() const override { return clone(); }
    void update(float progress) override;

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> function_;
};

// Makes the node visible when it runs.
class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override { return create(); }
    // Typed as the base class because the result is a Hide, which is not a Show.
    ActionInstant* reverse() const override;
    void update(float progress) override;

protected:
    Show() = default;
};

// Makes the node invisible; its reverse is a Show, whatever the visibility was beforehand.
class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float progress) override;

protected:
    Hide() = default;
};

// Takes the node off its parent, by default stopping its actions and timers for good
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override { return create(cleanup_); }
    RemoveSelf* reverse() const override { return clone(); }
    void update(float progress) override;

protected:
    RemoveSelf() = default;

private:
    bool cleanup_ = true;
};

// Puts the node at a position
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override { return create(position_); }
    // Goes to the same position again, since the place the node came from is not recorded.
    Place* reverse() const override { return clone(); }
    void update(float progress) override;

protected:
    Place() = default;

private:
    Vec2 position_;
};

}  // namespace engine
