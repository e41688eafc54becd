#include "bench/GameBench.h"

#include "bench/FinishFrame.h"
#include "game/GameApplication.h"

using namespace engine;

GameBench::GameBench(bool withWindow) {
    TextRasterizer::set(&text_);
    if (withWindow) {
        window_ = std::make_unique<OffscreenWindow>(
            OffscreenWindow::kDesignWidth, OffscreenWindow::kDesignHeight, SdlRenderer::Options{});
        Director::getInstance()->setRenderer(&window_->renderer());
    }
    installGameApplication(std::make_unique<GameApplication>());
    GameApplication* app = gameApplication();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    harness_.advanceFrames(1);
}

GameBench::~GameBench() {
    // The director and TextRasterizer hold pointers to members, so both are cleared before those
    // members are destroyed.
    Director::getInstance()->setRenderer(nullptr);
    TextRasterizer::set(nullptr);
}

void GameBench::frame(bool draw) {
    Director::getInstance()->tick(TestHarness::kFrame, draw);
    if (draw && window_) finishFrame(window_->renderer().sdlRenderer());
}

void GameBench::show(Scene* scene) {
    Director::getInstance()->replaceScene(scene);
    harness_.advanceFrames(1);
}
