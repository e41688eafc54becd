#include "apps/autoplay/WindowPresses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "apps/autoplay/Dice.h"
#include "apps/autoplay/ItemPixels.h"
#include "apps/autoplay/SceneReading.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/sdl/SdlPlatform.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/PlayArea.h"

using namespace engine;

namespace {
// Game time between the end of one press and the next, at random within
constexpr double kGapLow = 0.2, kGapHigh = 0.8;
// The drag heads for the frame's middle, turned by up to this many radians either way
constexpr double kDragTurn = 1.0;

GLView* view() {
    return Director::getInstance()->getOpenGLView();
}

// The window's size in the points its mouse events are given in
SDL_Point windowSizeOf(SDL_Window* window) {
    SDL_Point size{};
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

// The view's window is the renderer's output, in pixels; a high-density window has more of
// them than points
double pixelsPerPoint(SDL_Window* window, SDL_Renderer* renderer) {
    const SDL_Point points = windowSizeOf(window);
    int pixelsWide = 0, pixelsHigh = 0;
    if (points.x <= 0 || SDL_GetRendererOutputSize(renderer, &pixelsWide, &pixelsHigh) != 0 ||
        pixelsWide <= 0)
        return 1;
    return double(pixelsWide) / points.x;
}
}  // namespace

WindowPresses::WindowPresses(SdlPlatform& platform, Dice& dice)
    : platform_(platform), dice_(dice) {}

bool WindowPresses::begin(PlayArea* play, double now) {
    const PlayAreaView level = play->view();
    if (busy() || now < nextAt_ || level.eggTop()->isVisible() || level.isFinished() ||
        level.holdsCharacter() || level.heldLetter() != 0 || level.heldPiece() != 0 ||
        !platform_.renderer() || !platform_.window() || !view())
        return false;

    std::vector<std::pair<Kind, int>> pieces, letters;
    for (int k = 1; k <= level.pieceCount(); ++k)
        if (level.isPieceLoose(k)) pieces.emplace_back(Piece, k);
    for (int i = 1; i <= level.letterCount(); ++i)
        if (level.isLetterLoose(i) && level.letter(i)->getScale() >= 1)
            letters.emplace_back(Letter, i);
    std::shuffle(pieces.begin(), pieces.end(), dice_.engine());
    std::shuffle(letters.begin(), letters.end(), dice_.engine());
    // The pieces first: the jigsaw is short and its pieces lie under the walking letters
    std::vector<std::pair<Kind, int>> targets = std::move(pieces);
    targets.insert(targets.end(), letters.begin(), letters.end());
    // The frame as it shows now, drawn once the first item that may show is found
    FramePixels shown;
    for (const auto& [kind, index] : targets) {
        Node* node = kind == Piece ? static_cast<Node*>(level.piece(index))
                                   : static_cast<Node*>(level.letter(index));
        SDL_Point at{};
        if (!findPress(node, shown, at)) continue;
        play_ = play;
        kind_ = kind;
        index_ = index;
        pressedAt_ = at;
        lastAt_ = at;
        dragTo_ = dragEnd(at);
        push(SDL_MOUSEBUTTONDOWN, at);
        step_ = Step::Down;
        moves_ = 0;
        return true;
    }
    // Nothing shows now; another look a little later
    nextAt_ = now + kGapLow;
    return false;
}

bool WindowPresses::findPress(Node* item, FramePixels& shown, SDL_Point& at) {
    // An item walking beside the game's frame shows nothing a press could take
    const Rect box = worldBox(item);
    const Size world = Director::getInstance()->getWinSize();
    if (box.getMaxX() < 0 || box.getMaxY() < 0 || box.getMinX() > world.width ||
        box.getMinY() > world.height)
        return false;

    SdlRenderer* renderer = platform_.renderer();
    if (shown.rgba.empty()) {
        platform_.drawFrame();
        shown = renderer->readFrame();
    }
    item->setVisible(false);
    platform_.drawFrame();
    const FramePixels without = renderer->readFrame();
    item->setVisible(true);

    // The game's frame in the output's pixels: around it the window shows a blur of the frame,
    // where the item's absence shows too but a press takes nothing
    const SDL_Point window = windowSizeOf(platform_.window());
    if (shown.width <= 0 || window.x <= 0 || window.y <= 0) return false;
    const double toOutputX = double(shown.width) / window.x;
    const double toOutputY = double(shown.height) / window.y;
    const Rect frame = view()->getFrameInWindow();
    const PixelArea area{int(std::ceil(frame.getMinX())), int(std::ceil(frame.getMinY())),
                         int(std::floor(frame.getMaxX())), int(std::floor(frame.getMaxY()))};
    const std::vector<FramePixel> pixels = itemPixels(shown, without, area);
    if (pixels.empty()) return false;
    const FramePixel pixel =
        pixels[std::uniform_int_distribution<size_t>(0, pixels.size() - 1)(dice_.engine())];
    // The window point whose pixel that is, as a mouse over it reports
    at = {int((pixel.x + 0.5) / toOutputX), int((pixel.y + 0.5) / toOutputY)};
    return true;
}

SDL_Point WindowPresses::dragEnd(SDL_Point from) {
    // Towards the frame's middle, turned at random, so the drag stays on the game; worked out
    // in the view's pixels, given in window points
    const double perPoint = pixelsPerPoint(platform_.window(), platform_.renderer()->sdlRenderer());
    const double fromX = from.x * perPoint, fromY = from.y * perPoint;
    const Rect frame = view()->getFrameInWindow();
    const double heading =
        std::atan2(double(frame.getMidY()) - fromY, double(frame.getMidX()) - fromX) +
        dice_.between(-kDragTurn, kDragTurn);
    const double length = kDragLength * view()->getScaleX();
    const double x = std::clamp(fromX + length * std::cos(heading), double(frame.getMinX()) + 1,
                                double(frame.getMaxX()) - 2);
    const double y = std::clamp(fromY + length * std::sin(heading), double(frame.getMinY()) + 1,
                                double(frame.getMaxY()) - 2);
    return {int(std::lround(x / perPoint)), int(std::lround(y / perPoint))};
}

void WindowPresses::frame(double now) {
    switch (step_) {
        case Step::Idle:
            return;
        case Step::Down:
            // The press went in with the frame just over
            outcome_ = outcomeOf(play_->view(), kind_, index_);
            step_ = Step::Moving;
            break;
        case Step::Moving:
            // The first move brings the item under the finger; from there it follows
            if (moves_ == 1) {
                followFrom_ = lastAt_;
                itemFrom_ = itemWorldPosition();
            }
            if (moves_ == kMoves) {
                const Vec2 itemTravel = itemWorldPosition() - itemFrom_;
                const Vec2 fingerTravel = designTravel(followFrom_, lastAt_);
                const bool followed =
                    outcome_ == Taken && itemTravel.distance(fingerTravel) <= kFollowTolerance;
                push(SDL_MOUSEBUTTONUP, lastAt_);
                step_ = Step::Up;
                count(followed);
                return;
            }
            break;
        case Step::Up:
            step_ = Step::Idle;
            nextAt_ = now + dice_.between(kGapLow, kGapHigh);
            return;
    }
    ++moves_;
    const float f = float(moves_) / float(kMoves);
    push(SDL_MOUSEMOTION,
         {int(std::lround(float(pressedAt_.x) + float(dragTo_.x - pressedAt_.x) * f)),
          int(std::lround(float(pressedAt_.y) + float(dragTo_.y - pressedAt_.y) * f))});
}

void WindowPresses::sceneChanged() {
    if (step_ == Step::Down || step_ == Step::Moving) push(SDL_MOUSEBUTTONUP, lastAt_);
    step_ = Step::Idle;
    play_ = nullptr;
}

const Node* WindowPresses::item() const {
    return kind_ == Piece ? static_cast<const Node*>(play_->view().piece(index_))
                          : static_cast<const Node*>(play_->view().letter(index_));
}

Vec2 WindowPresses::itemWorldPosition() const {
    const Node* node = item();
    return worldPoint(node->getParent(), node->getPosition());
}

Vec2 WindowPresses::designTravel(SDL_Point from, SDL_Point to) const {
    // Window rows run down, the design's y up; points to the view's pixels first
    const auto perPoint =
        float(pixelsPerPoint(platform_.window(), platform_.renderer()->sdlRenderer()));
    return {float(to.x - from.x) * perPoint / view()->getScaleX(),
            float(from.y - to.y) * perPoint / view()->getScaleY()};
}

void WindowPresses::push(Uint32 type, SDL_Point at) {
    SDL_Event event{};
    event.type = type;
    const Uint32 window = SDL_GetWindowID(platform_.window());
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = window;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = at.x;
        event.motion.y = at.y;
        event.motion.xrel = at.x - lastAt_.x;
        event.motion.yrel = at.y - lastAt_.y;
    } else {
        event.button.windowID = window;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
    }
    lastAt_ = at;
    if (SDL_PushEvent(&event) != 1)
        std::fprintf(stderr, "presses: the window's queue refused an event: %s\n", SDL_GetError());
}

void WindowPresses::count(bool followed) {
    Tally& tally = tallies_[kind_];
    ++tally.pressed;
    ++tally.outcomes[outcome_];
    if (followed) ++tally.followed;
}

WindowPresses::Outcome WindowPresses::outcomeOf(const PlayAreaView& level, Kind kind, int index) {
    const bool tookLetter = level.heldLetter() != 0;
    if (kind == Piece && level.heldPiece() == index) return Taken;
    if (kind == Letter && tookLetter && level.heldLetter() == index) return Taken;
    if (tookLetter) return SomeLetter;
    if (level.holdsCharacter()) return Character;
    if (level.heldPiece() > 0) return OtherPiece;
    return Nothing;
}

void WindowPresses::report() const {
    const char* names[2] = {"pieces", "letters"};
    int pressed = 0, followed = 0;
    for (int kind = Piece; kind <= Letter; ++kind) {
        const Tally& t = tallies_[kind];
        std::printf(
            "presses: %s: %d of %d took the one pressed and moved with the drag (instead: "
            "another piece %d, a letter %d, the character %d, nothing %d), %d taken but left "
            "behind\n",
            names[kind], t.followed, t.pressed, t.outcomes[OtherPiece], t.outcomes[SomeLetter],
            t.outcomes[Character], t.outcomes[Nothing], t.outcomes[Taken] - t.followed);
        pressed += t.pressed;
        followed += t.followed;
    }
    std::printf(
        "presses: %d of %d presses through the window took what was pressed and moved "
        "with the drag\n",
        followed, pressed);
}
