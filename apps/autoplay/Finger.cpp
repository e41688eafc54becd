#include "apps/autoplay/Finger.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/event/EventDispatcher.h"

using namespace engine;

namespace {
GLView* view() {
    return Director::getInstance()->getOpenGLView();
}
}  // namespace

void Finger::tap(Vec2 point, int holdFrames) {
    strokes_.push_back({Kind::Tap, point, nullptr, holdFrames});
}

void Finger::drag(Vec2 from, Target to, int moveFrames) {
    // At least one move frame, so a drag asked for with 0 still moves before it lifts.
    strokes_.push_back({Kind::Drag, from, std::move(to), moveFrames < 1 ? 1 : moveFrames});
}

void Finger::drag(Vec2 from, Vec2 to, int moveFrames) {
    drag(
        from, [to] { return to; }, moveFrames);
}

void Finger::press(double wait, Target land, int holdFrames, std::function<void()> touched) {
    Stroke stroke{Kind::Press, {}, nullptr, holdFrames, wait};
    stroke.land = std::move(land);
    stroke.touched = std::move(touched);
    strokes_.push_back(std::move(stroke));
}

void Finger::pressBack() {
    strokes_.push_back({Kind::Back, {}, nullptr, 1});
}

void Finger::rest(double seconds) {
    strokes_.push_back({Kind::Rest, {}, nullptr, 0, seconds});
}

void Finger::step(double now) {
    if (strokes_.empty() || !view()) return;
    if (advance(strokes_.front(), now)) strokes_.pop_front();
}

bool Finger::advance(Stroke& stroke, double now) {
    if (stroke.kind == Kind::Press && stroke.done == 0) {
        // On its way: the game goes on until the finger lands
        if (stroke.until < 0) stroke.until = now + stroke.seconds;
        if (now < stroke.until) return false;
    }
    const int frame = stroke.done++;
    switch (stroke.kind) {
        case Kind::Tap:
            if (frame == 0) down(stroke.from);
            if (frame < stroke.frames) return false;
            up(stroke.from);
            return true;
        case Kind::Drag: {
            if (frame == 0) {
                down(stroke.from);
                return false;
            }
            const Vec2 to = stroke.to();
            if (frame <= stroke.frames) {
                move(stroke.from + (to - stroke.from) * (float(frame) / float(stroke.frames)));
                return false;
            }
            up(to);
            return true;
        }
        case Kind::Press:
            if (frame == 0) {
                stroke.from = stroke.land();
                down(stroke.from);
                if (stroke.touched) stroke.touched();
                return false;
            }
            // A finger held still moves a little in the game's eyes
            if (frame <= stroke.frames) {
                move(stroke.from);
                return false;
            }
            up(stroke.from);
            return true;
        case Kind::Back: {
            EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
            if (frame == 0) {
                dispatcher->dispatchKeyPressed(KeyCode::Back);
                return false;
            }
            dispatcher->dispatchKeyReleased(KeyCode::Back);
            return true;
        }
        case Kind::Rest:
            if (stroke.until < 0) stroke.until = now + stroke.seconds;
            return now >= stroke.until;
    }
    return true;
}

void Finger::down(Vec2 point) {
    view()->handleTouchBegan(++touchId_, view()->designToWindow(point));
}

void Finger::move(Vec2 point) {
    view()->handleTouchMoved(touchId_, view()->designToWindow(point));
}

void Finger::up(Vec2 point) {
    view()->handleTouchEnded(touchId_, view()->designToWindow(point));
}
