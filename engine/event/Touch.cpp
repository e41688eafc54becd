/*
 * Creates touches and records their movement, with the previous position kept for getDelta.
 */
#include "engine/event/Touch.h"

namespace engine {

Touch* Touch::create(int id, Vec2 location, Vec2 locationInView) {
    auto* touch = new Touch;
    touch->id_ = id;
    touch->location_ = touch->previous_ = touch->start_ = location;
    touch->locationInView_ = locationInView;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(Vec2 location, Vec2 locationInView) {
    // Saved before location_ changes: going from (10, 5) to (13, 9) gives a delta of (3, 4).
    previous_ = location_;
    location_ = location;
    locationInView_ = locationInView;
}

}  // namespace engine
