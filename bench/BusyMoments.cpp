#include "bench/BusyMoments.h"

#include <stdexcept>

#include "bench/GameBench.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/ShownPixels.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/GameLayer.h"
#include "game/Globals.h"
#include "game/LevelScreen.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "game/ScrollLayer.h"
#include "game/loading_screen.h"

using namespace engine;

namespace {

constexpr int kElephant = 5, kOctopus = 15;

void check(bool held, const std::string& what) {
    if (!held) throw std::runtime_error("not reached: " + what);
}

Vec2 centre(const Node* node) {
    const Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

// The title has flipped and the bar fills, with the loading animation and the percentage
void reachOpeningBar(GameBench& game) {
    game.harness().advance(4.0);
    loading_screen* opening = screen<loading_screen>();
    check(opening && opening->loadingBar->getPercentage() > 0, "the opening bar filling");
}

// The title drops in while the characters walk and the buttons pulse
void reachMenu(GameBench& game) {
    game.show(MainScreen::createScene());
    game.harness().advance(0.6);
    check(screen<MainScreen>() != nullptr, "the menu");
}

// A finger half a card to the left of M, held: every card turns by its distance from the centre
void reachSelectionMidSwipe(GameBench& game) {
    gameState().AlphaValue = 13;
    game.show(LevelScreen::createScene());
    game.harness().advance(0.5);
    LevelScreen* selection = screen<LevelScreen>();
    check(selection != nullptr, "the selection");
    const float halfPage = selection->scrollLayer->pageWidth / 2.0f;
    TestHarness& harness = game.harness();
    const Vec2 from(600, 384), to(600 - halfPage, 384);
    harness.touchDown(from);
    for (int step = 1; step <= 6; ++step) {
        harness.advanceFrames(1);
        harness.touchMove(from + (to - from) * (step / 6.0f));
    }
    check(selection->scrollLayer->getPositionX() < -12 * 2 * halfPage - halfPage / 2,
          "the carousel mid-swipe");
}

// Three stars come in over the panel while the animals bob
void reachStarsPopup(GameBench& game) {
    gameState().AlphaValue = 3;
    gameState().CountTime = 1;
    game.show(PopupClass::createScene());
    game.harness().advance(1.6);
    check(screen<PopupClass>() != nullptr, "the stars popup");
}

}  // namespace

void reachLooseJigsaw(GameBench& game, int letter) {
    TestHarness& harness = game.harness();
    gameState().AlphaValue = letter;
    game.show(PlayArea::createScene());
    PlayArea* play = screen<PlayArea>();
    check(play != nullptr, "the play scene");

    // The character onto its outline, held by its ink (an O's middle is a hollow); B rides
    // above the finger
    harness.advanceFrames(2);
    const Vec2 outline = play->view().outline()->getPosition();
    const Vec2 grip = ShownPixels(play->view().character(), ShownPixels::Extent::WithChildren, play)
                          .nearestShownPoint(play->view().character()->getBoundingBox(),
                                             centre(play->view().character()), 0.9f)
                          .value_or(centre(play->view().character()));
    harness.drag(grip, letter == 2 ? outline - Vec2(0, 100) : outline, 8);
    harness.advance(1.2);

    // Two wrapper taps and six shell taps hatch the egg
    for (int i = 0; i < 2; ++i) harness.tap(centre(play->view().eggWrapper()));
    for (int i = 0; i < 6; ++i) harness.tap(centre(play->view().eggTop()));

    // The i-th letter sets off 0.3 + 0.5 (i - 1) s after the hatch
    harness.advance(0.3 + 0.5 * (play->view().letterCount() - 1) + 0.2);
    for (int k = 1; k <= play->view().pieceCount(); ++k)
        check(play->view().isPieceLoose(k), "every piece loose");
    for (int k = 1; k <= play->view().letterCount(); ++k)
        check(play->view().isLetterLoose(k) &&
                  play->view().letter(k)->getNumberOfRunningActions() > 0,
              "every letter walking");
}

const std::vector<BusyMoment>& busyMoments() {
    static const std::vector<BusyMoment> moments = {
        {"opening_bar", reachOpeningBar},
        {"menu", reachMenu},
        {"selection_mid_swipe", reachSelectionMidSwipe},
        {"play_ELEPHANT", [](GameBench& game) { reachLooseJigsaw(game, kElephant); }},
        {"play_OCTOPUS", [](GameBench& game) { reachLooseJigsaw(game, kOctopus); }},
        {"stars_popup", reachStarsPopup},
    };
    return moments;
}
