#pragma once

#include <concepts>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

template <typename... More>
concept ActionArguments = (std::convertible_to<More, FiniteTimeAction*> && ...);

// The actions of a create(a, b, ..., nullptr) argument list: the list ends at the first null
template <typename... More>
requires ActionArguments<More...> std::vector<FiniteTimeAction*> actionList(FiniteTimeAction* first,
                                                                            More... more) {
    std::vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* action : {first, static_cast<FiniteTimeAction*>(more)...}) {
        if (!action) break;
        actions.push_back(action);
    }
    return actions;
}

}  // namespace engine
