#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger (or the mouse). Locations are in design units, origin bottom-left
class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location, Vec2 locationInView);
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Window pixels, origin top-left
    Vec2 getLocationInView() const { return locationInView_; }
    void moveTo(Vec2 location, Vec2 locationInView);

private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_, previous_, start_, locationInView_;
};

// Back is the key the game listens for; Escape and the Android/AC back key map to it
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Enter = 35,
    Space = 59,
    Other = 1000,
};

// What a listener receives besides the touch or key; stopping it ends the dispatch
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

}  // namespace engine
