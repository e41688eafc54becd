#include "apps/web/PageProbe.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>
#include <string>

#include "apps/autoplay/SceneReading.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/Globals.h"
#include "game/LevelScreen.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"

using namespace engine;

namespace {

// The game's window is the canvas's store; touches and the page's layout are in CSS pixels
nlohmann::json pixel(Vec2 world) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return {world.x, world.y};
    const Vec2 store = view->designToWindow(world);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const Size window = view->getWindowSize();
    return {store.x * cssWidth / window.width, store.y * cssHeight / window.height};
}

void describePlay(const PlayArea* play, nlohmann::json& out) {
    const PlayAreaView view = play->view();
    out["character"] = pixel(worldCentre(view.character()));
    out["outline"] = pixel(worldPoint(play, view.outline()->getPosition()));
    // The character's point and the last touch: a held character may ride above the finger
    out["characterPoint"] = pixel(worldPoint(play, view.character()->getPosition()));
    out["touch"] = pixel(worldPoint(play, view.touchPoint()));
    const Sprite* egg = view.eggWrapper()->isVisible() ? view.eggWrapper() : view.eggTop();
    out["egg"] = pixel(worldCentre(egg));
    out["eggGrown"] = egg->isVisible() && egg->getScale() == 1.0f;
    out["pieces"] = nlohmann::json::array();
    int placed = 0;
    for (int k = 1; k <= view.pieceCount(); ++k) {
        if (view.isPiecePlaced(k)) ++placed;
        if (!view.isPieceLoose(k)) continue;
        const Vec2 slot = worldPoint(play, view.pieceSlot(k)->getPosition());
        out["pieces"].push_back(
            {{"piece", pixel(worldCentre(view.piece(k)))}, {"slot", pixel(slot)}});
    }
    out["placedPieces"] = placed;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* abcWebProbe() {
    static std::string text;
    Scene* scene = Director::getInstance()->getRunningScene();
    nlohmann::json out = {{"screen", screenName(scene)},
                          {"exitPopupOpen", gameState().open_check == 1},
                          {"animating", Director::getInstance()->isAnimating()}};
    if (const MainScreen* menu = screen<MainScreen>(scene)) {
        out["play"] = pixel(worldCentre(menu->playButton));
    } else if (const LevelScreen* selection = screen<LevelScreen>(scene)) {
        out["card"] = pixel(worldCentre(selection->cards[gameState().currentScreen]));
        out["cardLetter"] = gameState().currentScreen;
    } else if (const PlayArea* play = screen<PlayArea>(scene)) {
        describePlay(play, out);
    }
    text = out.dump();
    return text.c_str();
}
