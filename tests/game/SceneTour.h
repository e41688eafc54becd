#pragma once

#include "engine/director/Director.h"
#include "engine/testing/TestHarness.h"
#include "game/Globals.h"
#include "game/LevelScreen.h"
#include "game/LoadingScreen_Complete.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "game/loading_screen.h"

// Every screen of one letter's round trip in turn, each touched all over: taps on a grid and a
// drag that leaves the window, so buttons, cards and pieces get used. A tap may move the game on
// to another screen by itself; the tour then carries on from there
inline void tourScenes(engine::TestHarness& harness, int letter) {
    using SceneMaker = engine::Scene* (*)();
    const SceneMaker screens[] = {loading_screen::createScene, MainScreen::createScene,
                                  LevelScreen::createScene,    PlayArea::createScene,
                                  PopupClass::createScene,     LoadingScreen_Complete::createScene};
    for (SceneMaker make : screens) {
        gameState().AlphaValue = letter;
        engine::Director::getInstance()->replaceScene(make());
        harness.advance(2);
        for (float x : {150.0f, 512.0f, 874.0f}) {
            for (float y : {150.0f, 384.0f, 618.0f}) {
                harness.tap({x, y});
                harness.advance(0.3);
            }
        }
        harness.drag({512, 384}, {1200, -100}, 6);
        harness.advance(2);
        // Labels make their text and pictures reach the renderer only when drawn
        harness.drawList();
    }
}
