#include "apps/monkey/GameInvariants.h"

#include <vector>

#include "apps/autoplay/SceneReading.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/Globals.h"
#include "game/LevelScreen.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "game/ScrollLayer.h"
#include "game/Setting_panel.h"

using namespace engine;

namespace {

// An answered popup stays with its opener, its parts moved out of sight; it shows while its
// panel lies in the window
bool showsExitPopup(const Node* node) {
    if (!node->isVisible()) return false;
    if (auto* popup = dynamic_cast<const Exit_PopUp_Ad_View*>(node)) {
        const Size window = Director::getInstance()->getWinSize();
        return popup->panel && popup->panel->isVisible() &&
               worldBox(popup->panel).intersectsRect(Rect(0, 0, window.width, window.height));
    }
    for (const Node* child : node->getChildren())
        if (showsExitPopup(child)) return true;
    return false;
}

// Design units; what a rounding of the window's pixels may leave
constexpr float kSlack = 0.5f;

Rect visibleWindow() {
    const Size window = Director::getInstance()->getWinSize();
    return Rect(-kSlack, -kSlack, window.width + 2 * kSlack, window.height + 2 * kSlack);
}

bool insideWindow(const Node* node) {
    const Rect box = worldBox(node), window = visibleWindow();
    return box.getMinX() >= window.getMinX() && box.getMaxX() <= window.getMaxX() &&
           box.getMinY() >= window.getMinY() && box.getMaxY() <= window.getMaxY();
}

bool pagerAtRest(const LevelScreen* level, bool touchDown) {
    return level->scrollLayer && !touchDown && level->scrollLayer->getNumberOfRunningActions() == 0;
}

// The buttons a child presses on each screen; the centred card once the row stands still
std::vector<std::pair<const char*, const Node*>> controlsOf(const Scene* scene, bool touchDown) {
    if (const auto* menu = screen<MainScreen>(scene))
        return {{"play", menu->playButton},
                {"sound", menu->soundButton},
                {"music", menu->musicButton},
                {"title", menu->title}};
    if (const auto* level = screen<LevelScreen>(scene)) {
        if (!pagerAtRest(level, touchDown)) return {{"home", level->homeButton}};
        return {{"home", level->homeButton},
                {"centred card", level->cards[gameState().currentScreen]}};
    }
    if (const auto* popup = screen<PopupClass>(scene))
        return {{"next", popup->nextButton},
                {"previous", popup->prevButton},
                {"replay", popup->replayButton},
                {"level", popup->levelButton}};
    if (const auto* play = screen<PlayArea>(scene))
        return {{"settings", play->view().settingPanel()->settingsButton}};
    return {};
}

// Buttons whose press pulse is over stand at their own size again
std::string checkPressesOver(const Scene* scene) {
    std::vector<std::pair<const Node*, float>> buttons;
    if (const auto* menu = screen<MainScreen>(scene)) {
        buttons = {{menu->soundButton, 1.0f}, {menu->musicButton, 1.0f}};
    } else if (const auto* play = screen<PlayArea>(scene)) {
        const Setting_panel* panel = play->view().settingPanel();
        const float k = 0.8f * designScaleMean();
        buttons = {{panel->settingsButton, k},
                   {panel->soundButton, k},
                   {panel->musicButton, k},
                   {panel->levelButton, k}};
    }
    for (const auto& [button, size] : buttons)
        if (button->getNumberOfRunningActions() == 0 && std::abs(button->getScale() - size) > 1e-3f)
            return formatString("a button stands at scale %.3f, not %.3f, with nothing running",
                                button->getScale(), size);
    return {};
}

// A paged layer no finger and no settle moves stands on a page
std::string checkPager(const Scene* scene, bool touchDown) {
    const LevelScreen* level = screen<LevelScreen>(scene);
    const ScrollLayer* pager = level ? level->scrollLayer : nullptr;
    if (!pager) return {};
    if (gameState().currentScreen < 1 || gameState().currentScreen > pager->count)
        return formatString("currentScreen is %d, outside 1..%d", gameState().currentScreen,
                            pager->count);
    if (!pagerAtRest(level, touchDown)) return {};
    const float page = float(pager->pageWidth * (1 - gameState().currentScreen));
    if (std::abs(pager->getPositionX() - page) > 0.01f)
        return formatString("the letter row rests at x %.2f, not on page %d at %.0f",
                            pager->getPositionX(), gameState().currentScreen, page);
    return {};
}

// Nothing is held without a finger down; every loose piece at rest lies at its home, shown,
// inside the window
std::string checkPlay(const PlayAreaView& play, bool touchDown) {
    if (play.stepsDone() > play.stepsTotal())
        return formatString("stepsDone %d is above stepsTotal %d", play.stepsDone(),
                            play.stepsTotal());
    if (touchDown) return {};
    if (play.heldPiece() != 0)
        return formatString("piece %d is held with no touch down", play.heldPiece());
    if (play.holdsCharacter()) return "the letter character is held with no touch down";
    if (play.heldLetter() != 0)
        return formatString("word letter %d is held with no touch down", play.heldLetter());
    for (int k = 1; k <= play.pieceCount(); ++k) {
        if (!play.isPieceOut(k)) continue;
        const Sprite* piece = play.piece(k);
        if (!piece->isVisible()) return formatString("loose piece %d is hidden", k);
        if (piece->getNumberOfRunningActions() > 0) continue;
        if (piece->getPosition().distance(play.pieceHome(k)) > kSlack)
            return formatString("loose piece %d rests at (%.1f, %.1f), away from its home", k,
                                piece->getPositionX(), piece->getPositionY());
        if (!visibleWindow().containsPoint(worldCentre(piece)))
            return formatString("piece %d's home lies outside the window", k);
    }
    return {};
}

// The level, if the running scene still holds it, also while a fade leaves it: a scene that has
// gone is never read
const PlayArea* stillShown(const PlayArea* level) {
    if (!level) return nullptr;
    const Scene* running = Director::getInstance()->getRunningScene();
    std::vector<const Scene*> scenes{running};
    if (const auto* fade = dynamic_cast<const TransitionScene*>(running))
        scenes = {fade->getOutScene(), fade->getInScene()};
    for (const Scene* scene : scenes)
        if (scene && screen<PlayArea>(scene) == level) return level;
    return nullptr;
}

// When none of its buttons moves, the settings row is wholly in or wholly out
std::string checkSettingsRow(const Setting_panel* panel) {
    const MenuItemImage* row[] = {panel->levelButton, panel->soundButton, panel->musicButton};
    for (const MenuItemImage* button : row)
        if (button->getNumberOfRunningActions() > 0) return {};
    const Vec2 corner = panel->settingsButton->getPosition();
    for (int i = 0; i < 3; ++i) {
        const bool out = panel->openState == 1;
        const Vec2 place = corner + Vec2(out ? 88.0f * float(i + 1) * designScaleX() : 0, 0);
        if (row[i]->isVisible() != out || row[i]->getPosition().distance(place) > kSlack)
            return formatString("the settings row is %s but button %d %s at (%.1f, %.1f)",
                                out ? "open" : "closed", i + 1,
                                row[i]->isVisible() ? "shows" : "hides", row[i]->getPositionX(),
                                row[i]->getPositionY());
    }
    return {};
}

}  // namespace

void GameInvariants::sceneChanged(Scene* scene) {
    // A fade still holds the level it leaves; a scene without a level ends the one before
    if (dynamic_cast<TransitionScene*>(scene)) return;
    const PlayArea* play = screen<PlayArea>(scene);
    if (play == play_) return;
    finalesBefore_ += finalesThisLevel_;
    finalesThisLevel_ = 0;
    play_ = play;
}

std::string GameInvariants::check() {
    if (const PlayArea* play = stillShown(play_)) finalesThisLevel_ = play->view().finalesBegun();
    if (gameState().AlphaValue < 1 || gameState().AlphaValue > 26)
        return formatString("AlphaValue is %d, outside 1..26", gameState().AlphaValue);

    Director* director = Director::getInstance();
    const Scene* scene = director->getRunningScene();
    if (!scene) return "no scene is running";
    // A requested scene comes at the next frame the loop runs; in the background none runs
    if (director->isAnimating() && director->hasPendingScene())
        return "a scene change is still pending after the frame";

    // Yes clears the flag as the fade away begins, with the popup still on the scene that leaves
    const bool popup = showsExitPopup(scene);
    if (!director->isInTransition() && (gameState().open_check == 1) != popup)
        return formatString("open_check is %d while %s exit popup is on screen",
                            gameState().open_check, popup ? "an" : "no");

    // Paused with no popup to answer, the game would stand still for good
    if (director->isPaused() && !popup) return "the game is paused with no exit popup to answer";

    const bool touchDown = director->getEventDispatcher()->hasActiveTouch();
    if (std::string broken = checkPager(scene, touchDown); !broken.empty()) return broken;
    if (const PlayArea* play = screen<PlayArea>(scene)) {
        if (std::string broken = checkPlay(play->view(), touchDown); !broken.empty()) return broken;
        if (std::string broken = checkSettingsRow(play->view().settingPanel()); !broken.empty())
            return broken;
    }
    if (std::string broken = checkPressesOver(scene); !broken.empty()) return broken;
    if (!director->isInTransition())
        for (const auto& [name, control] : controlsOf(scene, touchDown))
            if (control && control->isVisible() && !insideWindow(control))
                return formatString("the %s button lies outside the window", name);
    if (finalesThisLevel_ > 1)
        return formatString("the finale began %d times in one level", finalesThisLevel_);
    return {};
}
