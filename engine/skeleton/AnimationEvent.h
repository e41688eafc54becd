#pragma once

#include <string>

namespace engine {

// A named moment an animation announces, with the payload its keys start from
struct AnimationEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1, balance = 0;
};

// One key of an event timeline: its time in the animation and the payload it fires with
struct AnimationEvent {
    const AnimationEventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1, balance = 0;
};

}  // namespace engine
