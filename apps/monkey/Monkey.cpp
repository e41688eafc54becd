#include "apps/monkey/Monkey.h"

#include <cstdio>

#include "apps/autoplay/AutoplayBot.h"
#include "apps/autoplay/SceneReading.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Game time is counted in frames, not read from a clock: 600 frames are 10 seconds however fast
// they run.
constexpr double kFrame = 1.0 / 60;

// How often each kind of event comes, out of the sum
constexpr int kWeights[] = {30, 6, 20, 5, 4, 3, 3, 10, 4};

// Shares its order with kWeights, because queueNextEvent counts by that index and report looks the
// name up by it.
constexpr const char* kKindNames[] = {
    "taps",    "rapid-tap runs", "drags", "back keys", "background trips",
    "resizes", "second fingers", "rests", "bot turns"};

SDL_Event mouseButton(bool down, Vec2 pixel) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = int(pixel.x);
    event.button.y = int(pixel.y);
    return event;
}

SDL_Event mouseMotion(Vec2 pixel) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // The mask marks the left button as held, as in a real drag.
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = int(pixel.x);
    event.motion.y = int(pixel.y);
    return event;
}

SDL_Event backKey(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    event.key.keysym.sym = SDLK_ESCAPE;
    return event;
}

SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// SDL gives finger positions as fractions of the window, unlike the mouse's pixels. The ids are
// fixed so that down, motion and up belong to one finger.
SDL_Event finger(Uint32 type, Vec2 fraction) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 7;
    event.tfinger.x = fraction.x;
    event.tfinger.y = fraction.y;
    return event;
}

// Nodes a child could aim at: whatever is drawn with an area
void collectTargets(const Node* node, std::vector<const Node*>& out) {
    // Leaves out the whole subtree, while a node without an area is merely passed over and its
    // children still looked at.
    if (!node->isVisible()) return;
    const Size size = node->getContentSize();
    if (size.width > 0 && size.height > 0) out.push_back(node);
    for (const Node* child : node->getChildren()) collectTargets(child, out);
}

}  // namespace

// Without an event count the plan is 0 events and the run ends at its first healthy frame; 0
// seconds means no limit. The seed is the one the shared Random was last given, so seeding has to
// come first.
Monkey::Plan Monkey::planFor(const Options& options) {
    Plan plan;
    plan.events = options.monkeyEvents.value_or(0);
    plan.seed = Random::instance().lastSeed();
    plan.maxSeconds = options.maxSeconds.value_or(0);
    return plan;
}

Monkey::Monkey(const Plan& plan) : plan_(plan), random_(plan.seed) {}

// Defined here because deleting the bot needs the complete AutoplayBot type.
Monkey::~Monkey() = default;

void Monkey::launched() {
    ++launches_;
    // Drops the rest of a gesture begun before this launch. The counts of events and frames carry
    // on, as they belong to the whole run.
    frames_.clear();
    botFramesLeft_ = 0;
    bot_ = makeBot();
}

// Every letter with no time limit; a bot that has played them all is replaced by a fresh one
std::unique_ptr<AutoplayBot> Monkey::makeBot() {
    AutoplayBot::Plan botPlan;
    // Each bot gets its own seed, yet one that follows from the plan's: with seed 5 the first bot
    // has 6, the second 7.
    botPlan.seed = plan_.seed + ++botsMade_;
    return std::make_unique<AutoplayBot>(botPlan, [](const std::string&) {});
}

void Monkey::sceneChanged(Scene* scene) {
    invariants_.sceneChanged(scene);
    // The invariants and the bot hear of fades too, but a fade is not counted as a screen visited.
    if (const std::string name = screenName(scene); name != "transition") ++screens_[name];
    if (bot_) bot_->sceneChanged(scene);
}

void Monkey::frame() {
    if (done_) return;
    ++frameCount_;
    if (Director::getInstance()->drewLastFrame()) ++framesDrawn_;
    if (std::string broken = invariants_.check(); !broken.empty()) {
        fail(broken);
        return;
    }
    if (plan_.maxSeconds > 0 && double(frameCount_) * kFrame > plan_.maxSeconds) {
        fail(formatString("not done after %.0f s of game time", plan_.maxSeconds));
        return;
    }

    // The bot's turn lasts until its finger is up again, so the two never hold a touch at once
    if (botFramesLeft_ > 0 || (bot_ && !bot_->isIdle())) {
        if (bot_->wantsToQuit()) bot_ = makeBot();
        bot_->frame();
        if (botFramesLeft_ > 0) --botFramesLeft_;
        return;
    }
    if (frames_.empty()) {
        if (sent_ >= plan_.events) {
            done_ = true;
            Director::getInstance()->end();
            return;
        }
        ++sent_;
        queueNextEvent();
    }
    if (frames_.empty()) return;
    for (SDL_Event& event : frames_.front()) SDL_PushEvent(&event);
    frames_.pop_front();
}

void Monkey::queueNextEvent() {
    int total = 0;
    for (int w : kWeights) total += w;
    // The weights add up to 85, so the roll is 0 to 84. A roll of 37 loses 30 for taps and 6 for
    // rapid taps, and the 1 left is below 20, so it is a drag. Staying below the total keeps the
    // loop inside the array.
    int roll = between(0, total - 1);
    int kind = 0;
    while (roll >= kWeights[kind]) roll -= kWeights[kind++];
    ++counts_[kind];

    switch (Kind(kind)) {
        case Tap:
            queueTap(pickPoint(), between(1, 8));
            break;
        case RapidTaps: {
            // One point for the whole run, with up to 4 pixels of scatter, so the taps mostly hit
            // the same target.
            const Vec2 point = pickPoint();
            for (int n = between(3, 12); n > 0; --n)
                queueTap(point + Vec2(float(between(-4, 4)), float(between(-4, 4))), 1);
            break;
        }
        // About 30% of drags are flicks, 49% ordinary (0.7 of the rest) and 21% slow, lasting one
        // to four seconds.
        case Drag: {
            const Vec2 from = pickPoint();
            const Vec2 to = chance(0.25) ? offWindowPoint() : pickPoint();
            // Fast flicks, ordinary drags and long slow ones
            const int frames = chance(0.3)   ? between(1, 3)
                               : chance(0.7) ? between(5, 30)
                                             : between(60, 240);
            queueDrag(from, to, frames);
            break;
        }
        case Back:
            queueBack();
            if (chance(0.2)) queueBack();
            break;
        case Background:
            queueBackground();
            break;
        case Resize:
            queueResize();
            break;
        case SecondFinger:
            queueSecondFinger();
            break;
        case Rest:
            queueRest(between(1, 180));
            break;
        case BotTurn:
            // One to fifteen seconds, and longer if the bot's finger is still busy when the count
            // runs out.
            botFramesLeft_ = between(60, 900);
            break;
        // The number of kinds, which the roll never gives.
        case kKinds:
            break;
    }
}

void Monkey::queueTap(Vec2 pixel, int holdFrames) {
    frames_.push_back({mouseButton(true, pixel)});
    // The empty lists are frames of holding: with holdFrames 3 there are two, and the lift comes
    // three frames after the press.
    for (int i = 1; i < holdFrames; ++i) frames_.push_back({});
    frames_.push_back({mouseButton(false, pixel)});
}

void Monkey::queueDrag(Vec2 from, Vec2 to, int moveFrames) {
    frames_.push_back({mouseButton(true, from)});
    // Ends exactly on the target: from 0 to 90 in 3 frames goes 30, 60, 90. The release then adds
    // no jump of its own.
    for (int i = 1; i <= moveFrames; ++i)
        frames_.push_back({mouseMotion(from + (to - from) * (float(i) / float(moveFrames)))});
    frames_.push_back({mouseButton(false, to)});
}

void Monkey::queueBack() {
    frames_.push_back({backKey(true)});
    frames_.push_back({backKey(false)});
}

void Monkey::queueBackground() {
    // The platform's three ways in and out: the app's own events, minimising, the focus
    const int way = between(0, 2);
    // The same index picks the way out and the way back, so the two arrays must keep the same
    // order.
    const SDL_Event away[] = {appEvent(SDL_APP_WILLENTERBACKGROUND),
                              windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                              windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)};
    const SDL_Event back[] = {appEvent(SDL_APP_DIDENTERFOREGROUND),
                              windowEvent(SDL_WINDOWEVENT_RESTORED),
                              windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)};
    // Often a finger is down and dragging as the app goes: the trip cancels its touch, and the
    // lift that comes after the return belongs to no touch
    const bool held = chance(0.4);
    Vec2 finger = pickPoint();
    if (held) {
        frames_.push_back({mouseButton(true, finger)});
        for (int i = between(0, 20); i > 0; --i) {
            finger = finger + Vec2(float(between(-15, 15)), float(between(-15, 15)));
            frames_.push_back({mouseMotion(finger)});
        }
    }
    frames_.push_back({away[way]});
    // Sometimes a touch arrives while away, which must not reach the game
    if (!held && chance(0.3)) queueTap(pickPoint(), 1);
    // frame() has to keep being called while the game is away, since the event that brings it back
    // waits behind these empty frames.
    queueRest(between(1, 60));
    frames_.push_back({back[way]});
    if (held) {
        frames_.push_back({mouseMotion(finger + Vec2(20, 0))});
        frames_.push_back({mouseButton(false, finger + Vec2(20, 0))});
    }
}

void Monkey::queueResize() {
    // The shapes people use most, and any other
    static constexpr int kShapes[][2] = {{1024, 768}, {768, 1024}, {1920, 1080}, {1000, 1000}};
    int width = between(320, 2048), height = between(240, 1536);
    // Seven in ten resizes take a listed shape; the range 0 to 3 must follow the length of
    // kShapes.
    if (chance(0.7)) {
        const auto& shape = kShapes[between(0, 3)];
        width = shape[0];
        height = shape[1];
    }
    // Only the event is sent; SDL is not asked to change the window itself.
    frames_.push_back({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height)});
}

void Monkey::queueSecondFinger() {
    // A finger lands while the mouse holds a touch, and one lands alone
    const Size size = windowSize();
    const Vec2 held = pickPoint(), other = pickPoint();
    const Vec2 fraction(other.x / size.width, other.y / size.height);
    // The mouse lifts before the finger does, so the finger's lift comes after the held touch has
    // ended. Then the finger taps with no mouse button down.
    frames_.push_back({mouseButton(true, held)});
    frames_.push_back({finger(SDL_FINGERDOWN, fraction)});
    frames_.push_back({finger(SDL_FINGERMOTION, fraction * 0.9f)});
    frames_.push_back({mouseButton(false, held)});
    frames_.push_back({finger(SDL_FINGERUP, fraction * 0.9f)});
    frames_.push_back({finger(SDL_FINGERDOWN, fraction)});
    frames_.push_back({finger(SDL_FINGERUP, fraction)});
}

void Monkey::queueRest(int frames) {
    for (int i = 0; i < frames; ++i) frames_.push_back({});
}

Vec2 Monkey::pickPoint() {
    const Size size = windowSize();
    GLView* view = Director::getInstance()->getOpenGLView();
    Scene* scene = Director::getInstance()->getRunningScene();
    if (view && scene && chance(0.6)) {
        std::vector<const Node*> targets;
        collectTargets(scene, targets);
        if (!targets.empty()) {
            const Node* target = targets[size_t(between(0, int(targets.size()) - 1))];
            // Mouse events are in window pixels and worldCentre gives design units. The scatter of
            // 10 pixels makes near misses possible, and a target outside the window gives a point
            // outside it.
            const Vec2 pixel = view->designToWindow(worldCentre(target));
            return {pixel.x + float(between(-10, 10)), pixel.y + float(between(-10, 10))};
        }
    }
    return {float(between(0, int(size.width) - 1)), float(between(0, int(size.height) - 1))};
}

Vec2 Monkey::offWindowPoint() {
    const Size size = windowSize();
    const int margin = 300;
    // Both coordinates may start inside; the step below then forces one of them out. At width
    // 1024, x becomes -300 to -1 or 1025 to 1324.
    Vec2 point(float(between(-margin, int(size.width) + margin)),
               float(between(-margin, int(size.height) + margin)));
    // Push one side out past the edge
    if (chance(0.5))
        point.x = chance(0.5) ? float(-between(1, margin)) : size.width + float(between(1, margin));
    else
        point.y =
            chance(0.5) ? float(-between(1, margin)) : size.height + float(between(1, margin));
    return point;
}

Size Monkey::windowSize() const {
    GLView* view = Director::getInstance()->getOpenGLView();
    // Without a view there is no size to read, so a plain one keeps the callers' ranges and
    // divisions valid.
    return view ? view->getFrameSize() : Size(1024, 768);
}

int Monkey::between(int low, int high) {
    // Both ends are included, and low must not exceed high. The standard leaves the distribution's
    // method to the library, so a seed repeats a run only with the same standard library.
    return std::uniform_int_distribution<int>(low, high)(random_);
}

bool Monkey::chance(double p) {
    // Takes a draw even when the answer is no, so adding or removing a call shifts what follows
    // for a given seed.
    return std::uniform_real_distribution<double>(0, 1)(random_) < p;
}

void Monkey::fail(const std::string& what) {
    failure_ = what;
    // Kept now, as report() may run when this scene is no longer the running one.
    failedScene_ = screenName(Director::getInstance()->getRunningScene());
    done_ = true;
    Director::getInstance()->end();
}

void Monkey::report(const char* program) const {
    if (failed()) {
        std::fprintf(stderr,
                     "monkey: broken at event %llu of %llu (frame %llu, screen %s): %s\n"
                     "monkey: seed %llu; to run it again:\n"
                     "  %s --headless --monkey %llu --seed %llu\n",
                     (unsigned long long)sent_, (unsigned long long)plan_.events,
                     (unsigned long long)frameCount_, failedScene_.c_str(), failure_.c_str(),
                     (unsigned long long)plan_.seed, program, (unsigned long long)plan_.events,
                     (unsigned long long)plan_.seed);
        return;
    }
    std::string kinds;
    for (int k = 0; k < kKinds; ++k)
        kinds +=
            formatString("%s%llu %s", k ? ", " : "", (unsigned long long)counts_[k], kKindNames[k]);
    // Levels by how many letters were reached, the other screens by name
    std::string screens;
    int letters = 0;
    for (const auto& [name, count] : screens_) {
        if (name.rfind("play-", 0) == 0) {
            ++letters;
            continue;
        }
        screens += formatString("%s%s %llu", screens.empty() ? "" : ", ", name.c_str(),
                                (unsigned long long)count);
    }
    std::printf(
        "monkey: %llu events (%s), screens (%s, levels of %d letters), %d launches, %d finales, "
        "%llu frames, %llu drawn, %.1fs of game time, seed %llu: no invariant broken\n",
        (unsigned long long)sent_, kinds.c_str(), screens.c_str(), letters, launches_,
        invariants_.finalesSeen(), (unsigned long long)frameCount_,
        (unsigned long long)framesDrawn_, double(frameCount_) * kFrame,
        (unsigned long long)plan_.seed);
}
