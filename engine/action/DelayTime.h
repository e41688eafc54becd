#pragma once

#include "engine/action/Action.h"

namespace engine {

// Waits; in a sequence it spaces the steps around it
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override { return create(duration_); }
    DelayTime* reverse() const override { return create(duration_); }

protected:
    DelayTime() = default;
};

}  // namespace engine
