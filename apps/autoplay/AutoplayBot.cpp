#include "apps/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cstdio>

#include "apps/autoplay/AimProbe.h"
#include "apps/autoplay/LevelPlayer.h"
#include "apps/autoplay/SceneReading.h"
#include "apps/autoplay/WindowPresses.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/Globals.h"
#include "game/LetterCatalogueCheck.h"
#include "game/LevelScreen.h"
#include "game/LoadingScreen_Complete.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "game/ScrollLayer.h"
#include "game/loading_screen.h"

using namespace engine;

namespace {
// A child looks at a new screen for a moment before touching it
constexpr double kMenuLook = 1.2;
constexpr double kSelectionLook = 0.8;
constexpr double kPlayLook = 0.5;
// The last star lands 2.1 s after the popup opens
constexpr double kStarsShown = 2.5;
// After the last letter: time to get out to the menu and quit through its back key
constexpr double kWayOut = 30;
// The selection takes a tap on this rectangle of its layer as a choice of the centred card
const Rect kCentredCard(347.27f, 201.8f, 324, 364);
constexpr float kCardInset = 20;
constexpr float kSwipeLength = 220;
// The loading screens are pictured once their bars are this full
constexpr float kBarPictured = 50;

// The overlay asking whether to leave, when one is open over the scene's screen
Exit_PopUp_Ad_View* openExitPopup(const Scene* scene) {
    if (!scene || gameState().open_check != 1) return nullptr;
    Exit_PopUp_Ad_View* newest = nullptr;
    for (const Node* screen : scene->getChildren())
        for (Node* child : screen->getChildren())
            if (auto* overlay = dynamic_cast<Exit_PopUp_Ad_View*>(child)) newest = overlay;
    return newest;
}

int starsShown(const PopupClass* popup) {
    int stars = 0;
    for (const Sprite* star : popup->stars)
        if (star->getOpacity() == 255) ++stars;
    return stars;
}

char letterOf(int level) {
    return char('A' + level - 1);
}
}  // namespace

AutoplayBot::AutoplayBot(const Plan& plan, Screenshot screenshot)
    : plan_(plan),
      screenshot_(std::move(screenshot)),
      dice_(plan.seed),
      nextLevel_(plan.firstLevel) {
    if (plan.aimTouches > 0)
        probe_ = std::make_unique<AimProbe>(plan.aimTouches, plan.lastLevel - plan.firstLevel + 1);
    if (plan.pressWindow) presses_ = std::make_unique<WindowPresses>(*plan.pressWindow, dice_);
}

AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::frame() {
    if (quit_) return;
    Director* director = Director::getInstance();
    const double now = director->getTotalTime();
    if (!summaryPrinted_ && plan_.maxSeconds > 0 && now > plan_.maxSeconds) {
        std::printf("autoplay: out of time after %.1fs of game time\n", now);
        finish();
        quit_ = true;
        return;
    }
    if (goingOut_ && now - outSince_ > kWayOut) {
        quit_ = true;
        return;
    }
    if (player_) player_->watch(now);
    if (presses_) presses_->frame(now);
    // A press through the window keeps the bot's finger off the screen until it is let go
    const bool pressing = presses_ && presses_->busy();
    if (finger_.isIdle() && !pressing && !director->isInTransition() &&
        !director->hasPendingScene())
        decide(now);
    finger_.step(now);
}

void AutoplayBot::sceneChanged(Scene* scene) {
    finger_.lift();
    if (presses_) presses_->sceneChanged();
    player_.reset();
    screenSince_ = Director::getInstance()->getTotalTime();
    barPictured_ = false;
    if (screen<LevelScreen>(scene)) leaveLevel_ = false;
    PlayArea* play = screen<PlayArea>(scene);
    if (!play) return;
    if (gameState().AlphaValue != nextLevel_ || goingOut_) {
        // Not a letter of the plan: out through the exit popup, back to the selection
        leaveLevel_ = true;
        return;
    }
    playing_ = gameState().AlphaValue;
    word_ = play->view().word();
    levelStart_ = screenSince_;
    player_ = std::make_unique<LevelPlayer>(play, finger_, dice_, [this](const std::string& phase) {
        screenshot_(std::string(1, letterOf(playing_)) + "-" + phase);
    });
    if (probe_) probe_->levelStarted(levelStart_);
}

void AutoplayBot::decide(double now) {
    if (!goingOut_) skipLeftOut(now);
    Scene* scene = Director::getInstance()->getRunningScene();
    if (openExitPopup(scene)) {
        onExitPopup();
    } else if (auto* menu = screen<MainScreen>(scene)) {
        onMenu(menu, now);
    } else if (auto* selection = screen<LevelScreen>(scene)) {
        onSelection(selection, now);
    } else if (auto* play = screen<PlayArea>(scene)) {
        onPlay(play, now);
    } else if (auto* popup = screen<PopupClass>(scene)) {
        onPopup(popup, now);
    } else {
        onLoading(scene);
    }
}

void AutoplayBot::onLoading(const Scene* scene) {
    // No touch: the loading screens move on by themselves. The bar is pictured on its way
    float percent = 0;
    if (const auto* opening = screen<loading_screen>(scene)) {
        percent = opening->loadingBar->getPercentage();
    } else if (const auto* between = screen<LoadingScreen_Complete>(scene)) {
        percent = between->progressBar->getPercentage();
    }
    if (barPictured_ || percent < kBarPictured) return;
    barPictured_ = true;
    screenshot_(screenName(scene) + "-bar");
}

void AutoplayBot::onMenu(MainScreen* menu, double now) {
    if (goingOut_) {
        finger_.pressBack();
        finger_.rest(2);
    } else if (now - screenSince_ >= kMenuLook) {
        finger_.tap(worldCentre(menu->playButton), dice_.frames(3, 8));
        finger_.rest(2);
    }
}

void AutoplayBot::onSelection(LevelScreen* selection, double now) {
    if (goingOut_) {
        finger_.pressBack();
        finger_.rest(2);
        return;
    }
    if (now - screenSince_ < kSelectionLook ||
        selection->scrollLayer->getNumberOfRunningActions() > 0)
        return;
    const Vec2 card = worldCentre(selection->cards[gameState().currentScreen]);
    if (gameState().currentScreen == nextLevel_) {
        // The middle of the card, kept inside the part of it that counts as a choice
        Vec2 point = selection->convertToNodeSpace(card);
        point.x = std::clamp(point.x, kCentredCard.getMinX() + kCardInset,
                             kCentredCard.getMaxX() - kCardInset);
        point.y = std::clamp(point.y, kCentredCard.getMinY() + kCardInset,
                             kCentredCard.getMaxY() - kCardInset);
        finger_.tap(worldPoint(selection, point), dice_.frames(3, 8));
        finger_.rest(2);
        return;
    }
    // A swipe towards the letter moves the carousel one card
    const float direction = gameState().currentScreen < nextLevel_ ? -1.0f : 1.0f;
    const Vec2 to =
        card + Vec2(direction * kSwipeLength * designScaleX(), float(dice_.between(-20.0, 20.0)));
    finger_.drag(card, to, dice_.frames(8, 14));
    finger_.rest(dice_.between(0.2, 0.5));
}

void AutoplayBot::onPlay(PlayArea* play, double now) {
    if (leaveLevel_) {
        finger_.pressBack();
        finger_.rest(1);
        return;
    }
    if (!player_ || now - screenSince_ < kPlayLook) return;
    if (now - levelStart_ > kLevelBudget && !play->view().isFinished()) {
        levelFailed(now);
        return;
    }
    if (probe_ && probe_->aim(play->view(), finger_, dice_, now)) return;
    if (presses_ && presses_->begin(play, now)) return;
    player_->decide();
}

void AutoplayBot::onPopup(PopupClass* popup, double now) {
    if (playing_) {
        if (now - screenSince_ < kStarsShown) return;
        screenshot_(std::string(1, letterOf(playing_)) + "-popup");
        levelDone(starsShown(popup), now);
        return;
    }
    if (!goingOut_ && !leaveLevel_ && nextLevel_ == nextPlayable(gameState().AlphaValue, 1) &&
        popup->nextButton->getOpacity() == PopupClass::kEnabledOpacity) {
        finger_.tap(worldCentre(popup->nextButton), dice_.frames(3, 8));
        finger_.rest(2);
        return;
    }
    // Any other letter is reached through the selection; the way out too
    leaveLevel_ = true;
    finger_.pressBack();
    finger_.rest(1);
}

void AutoplayBot::onExitPopup() {
    Exit_PopUp_Ad_View* overlay = openExitPopup(Director::getInstance()->getRunningScene());
    // Gone before this frame, with nothing left to tap
    if (!overlay) return;
    if (overlay != picturedOverlay_) {
        picturedOverlay_ = overlay;
        screenshot_("exit-popup");
        finger_.rest(0.5);
        return;
    }
    Node* button = leaveLevel_ || goingOut_ ? overlay->yesButton : overlay->noButton;
    finger_.tap(worldCentre(button), dice_.frames(3, 8));
    finger_.rest(1);
}

void AutoplayBot::levelDone(int stars, double now) {
    std::printf("level %d %s done stars=%d game_time=%.1fs\n", playing_, word_.c_str(), stars,
                screenSince_ - levelStart_);
    std::fflush(stdout);
    ++finished_;
    playing_ = 0;
    nextLetter(now);
}

void AutoplayBot::levelFailed(double now) {
    // What held the level up
    screenshot_(std::string(1, letterOf(playing_)) + "-given-up");
    std::printf("level %d %s failed game_time=%.1fs\n", playing_, word_.c_str(), now - levelStart_);
    std::fflush(stdout);
    ++failed_;
    playing_ = 0;
    leaveLevel_ = true;
    nextLetter(now);
}

void AutoplayBot::nextLetter(double now) {
    ++nextLevel_;
    skipLeftOut(now);
}

void AutoplayBot::skipLeftOut(double now) {
    // The game's start decides which letters are left out, so this is asked again each time
    while (nextLevel_ <= plan_.lastLevel && !isPlayable(nextLevel_)) {
        std::printf("level %d left out\n", nextLevel_);
        ++leftOut_;
        ++nextLevel_;
    }
    if (nextLevel_ <= plan_.lastLevel) return;
    summary();
    goingOut_ = true;
    outSince_ = now;
}

void AutoplayBot::finish() {
    if (!summaryPrinted_) summary();
}

void AutoplayBot::summary() {
    const int levels = plan_.lastLevel - plan_.firstLevel + 1 - leftOut_;
    // Letters never finished count as failed
    failed_ = levels - finished_;
    if (probe_) probe_->report();
    if (presses_) presses_->report();
    std::printf("autoplay: %d levels, %d failed\n", levels, failed_);
    std::fflush(stdout);
    summaryPrinted_ = true;
}

int AutoplayBot::exitCode() const {
    return summaryPrinted_ && failed_ == 0 ? 0 : 1;
}
