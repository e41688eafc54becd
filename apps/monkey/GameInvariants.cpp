#include "apps/monkey/GameInvariants.h"

#include "apps/autoplay/SceneReading.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Sprite.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/Globals.h"
#include "game/PlayArea.h"

using namespace engine;

namespace {

// The line the play scene logs as its read-out hands over to the finale
constexpr const char* kFinaleLine = "lenth lastc ";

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

}  // namespace

GameInvariants::GameInvariants()
    : logSink_(addLogSink([this](const std::string& line) { logLine(line); })) {}

GameInvariants::~GameInvariants() {
    removeLogSink(logSink_);
}

void GameInvariants::sceneChanged(Scene* scene) {
    // A fade still holds the level it leaves; a scene without a level ends the one before
    if (dynamic_cast<TransitionScene*>(scene)) return;
    const PlayArea* play = screenIn<PlayArea>(scene);
    if (play != play_) finalesThisLevel_ = 0;
    play_ = play;
}

void GameInvariants::logLine(const std::string& line) {
    if (line.rfind(kFinaleLine, 0) != 0) return;
    ++finales_;
    ++finalesThisLevel_;
}

std::string GameInvariants::check() const {
    if (AlphaValue < 1 || AlphaValue > 26)
        return formatString("AlphaValue is %d, outside 1..26", AlphaValue);

    Director* director = Director::getInstance();
    const Scene* scene = director->getRunningScene();
    if (!scene) return "no scene is running";
    // A requested scene comes at the next frame the loop runs; in the background none runs
    if (director->isAnimating() && director->hasPendingScene())
        return "a scene change is still pending after the frame";

    // Yes clears the flag as the fade away begins, with the popup still on the scene that leaves
    const bool popup = showsExitPopup(scene);
    if (!director->isInTransition() && (open_check == 1) != popup)
        return formatString("open_check is %d while %s exit popup is on screen", open_check,
                            popup ? "an" : "no");

    if (const PlayArea* play = screenIn<PlayArea>(scene)) {
        if (play->stepsDone > play->stepsTotal)
            return formatString("stepsDone %d is above stepsTotal %d", play->stepsDone,
                                play->stepsTotal);
    }
    if (finalesThisLevel_ > 1)
        return formatString("the finale began %d times in one level", finalesThisLevel_);
    return {};
}
