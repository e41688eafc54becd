#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "apps/Options.h"
#include "apps/monkey/GameInvariants.h"
#include "engine/base/Math.h"

class AutoplayBot;
namespace engine {
class Scene;
}

// A child let loose on the game: seeded random taps, rapid taps, drags (long, fast, off the
// window), the back key, trips to the background (often with a finger down, whose touch they
// cancel), resizes to every window shape and a second finger, aimed at
// what the screen shows as often as at random points, now and then a few turns of the autoplay
// bot so popups and later letters come too. Its events go in as SDL events, through the
// platform as a real window's would. The invariants are checked after every frame
class Monkey {
public:
    struct Plan {
        uint64_t events = 0;
        uint64_t seed = 0;
        // Game time after which the run fails; 0 for none
        double maxSeconds = 0;
    };
    // The plan the options ask for, seeded from the run's seed so a seeded run repeats
    static Plan planFor(const Options& options);

    explicit Monkey(const Plan& plan);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // The game was launched (again: a back key on the menu quits it, as it would for a child)
    void launched();
    void sceneChanged(engine::Scene* scene);
    // After each frame's tick: checks, then queues the next frame's events
    void frame();
    // All events sent, or an invariant broke: the run should end now
    bool isDone() const { return done_; }
    bool failed() const { return !failure_.empty(); }
    // The summary or the failure, with the seed and the command that repeats the run
    void report(const char* program) const;

private:
    enum Kind {
        Tap,
        RapidTaps,
        Drag,
        Back,
        Background,
        Resize,
        SecondFinger,
        Rest,
        BotTurn,
        kKinds
    };

    void queueNextEvent();
    void queueTap(engine::Vec2 pixel, int holdFrames);
    void queueDrag(engine::Vec2 from, engine::Vec2 to, int moveFrames);
    void queueBack();
    void queueBackground();
    void queueResize();
    void queueSecondFinger();
    void queueRest(int frames);
    // Where to touch: something the screen shows, or anywhere in the window
    engine::Vec2 pickPoint();
    engine::Vec2 offWindowPoint();
    engine::Size windowSize() const;
    std::unique_ptr<AutoplayBot> makeBot();
    int between(int low, int high);
    bool chance(double p);
    void fail(const std::string& what);

    Plan plan_;
    std::mt19937_64 random_;
    GameInvariants invariants_;
    std::unique_ptr<AutoplayBot> bot_;
    // What to push at the start of each coming frame
    std::deque<std::vector<SDL_Event>> frames_;
    int botFramesLeft_ = 0;
    uint64_t sent_ = 0;
    uint64_t frameCount_ = 0;
    // Frames the game drew for the renderer, so a run shows that drawing was exercised
    uint64_t framesDrawn_ = 0;
    uint64_t counts_[kKinds] = {};
    // Each screen shown, by its short name, and how often
    std::map<std::string, uint64_t> screens_;
    int launches_ = 0;
    uint64_t botsMade_ = 0;
    bool done_ = false;
    std::string failure_;
    std::string failedScene_;
};
