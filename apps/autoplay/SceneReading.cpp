#include "apps/autoplay/SceneReading.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Transition.h"
#include "engine/scene/MenuItemImage.h"
#include "game/Globals.h"
#include "game/LevelScreen.h"
#include "game/LoadingScreen_Complete.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "game/Setting_panel.h"
#include "game/loading_screen.h"

using namespace engine;

Vec2 worldPoint(const Node* space, Vec2 point) {
    return space ? space->convertToWorldSpace(point) : point;
}

Rect worldBox(const Node* node) {
    const Rect box = node->getBoundingBox();
    // A mirroring parent swaps the two corners, so the smaller coordinates become the origin and
    // the size is a distance.
    const Node* parent = node->getParent();
    const Vec2 a = worldPoint(parent, box.origin);
    const Vec2 b = worldPoint(parent, {box.getMaxX(), box.getMaxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 worldCentre(const Node* node) {
    const Rect box = worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

bool onSettingsButtons(const PlayAreaView& play, Vec2 worldPoint) {
    const Setting_panel* panel = play.settingPanel();
    for (const Node* button : {static_cast<const Node*>(panel->settingsButton),
                               static_cast<const Node*>(panel->levelButton),
                               static_cast<const Node*>(panel->soundButton),
                               static_cast<const Node*>(panel->musicButton)})
        if (button->isVisible() && worldBox(button).containsPoint(worldPoint)) return true;
    return false;
}

std::string screenName(const Scene* scene) {
    if (dynamic_cast<const TransitionScene*>(scene)) return "transition";
    if (screen<loading_screen>(scene)) return "loading";
    if (screen<MainScreen>(scene)) return "menu";
    if (screen<LevelScreen>(scene)) return "selection";
    if (screen<PlayArea>(scene))
        return std::string("play-") + char('A' + gameState().AlphaValue - 1);
    if (screen<PopupClass>(scene)) return "popup";
    if (screen<LoadingScreen_Complete>(scene)) return "between-levels";
    return "scene";
}
