#pragma once

#include <deque>
#include <functional>

#include "engine/base/Math.h"

// One finger and the back key, used as a child uses them: each stroke goes in through the GL
// view in window pixels, one event a frame, and the bot only queues strokes while it is idle.
// Points are design points of the running scene's world
class Finger {
public:
    // Asked again on every frame of a drag, so the finger can follow what it carries
    using Target = std::function<engine::Vec2()>;

    void tap(engine::Vec2 point, int holdFrames = 3);
    void drag(engine::Vec2 from, Target to, int moveFrames);
    void drag(engine::Vec2 from, engine::Vec2 to, int moveFrames);
    // After a wait of game time, down where land says in the frame it lands (asked then, just
    // before the touch goes in) and held still for holdFrames; told once the game has had the
    // touch's start
    void press(double wait, Target land, int holdFrames, std::function<void()> touched);
    void pressBack();
    // Nothing for a while of game time
    void rest(double seconds);

    bool isIdle() const { return strokes_.empty(); }
    // The scene changed under the finger: the engine has cancelled the touch
    void lift() { strokes_.clear(); }
    // This frame's event, if any; now is the game time
    void step(double now);

private:
    enum class Kind { Tap, Drag, Press, Back, Rest };
    struct Stroke {
        Kind kind;
        engine::Vec2 from;
        Target to;
        int frames = 0;
        double seconds = 0;
        // Progress: frames done, and when a rest or a press's wait ends once it has begun
        int done = 0;
        double until = -1;
        // A press asks where it lands, and tells this once its touch has begun
        Target land = nullptr;
        std::function<void()> touched = nullptr;
    };

    void down(engine::Vec2 point);
    void move(engine::Vec2 point);
    void up(engine::Vec2 point);
    // Runs the stroke's frame; true when it is over
    bool advance(Stroke& stroke, double now);

    std::deque<Stroke> strokes_;
    // Apart from the ids of the window's own mouse and fingers
    int touchId_ = 1000000;
};
