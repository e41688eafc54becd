#include "bench/GameBench.h"

#include "game/GameApplication.h"

using namespace engine;

GameBench::GameBench(bool withWindow) {
    TextRasterizer::set(&text_);
    if (withWindow) {
        window_ = std::make_unique<OffscreenWindow>();
        renderer_ = engineRenderer(*window_);
        Director::getInstance()->setRenderer(renderer_.get());
    }
    app_ = std::make_unique<GameApplication>();
    app_->initGLContextAttrs();
    app_->applicationDidFinishLaunching();
    harness_.advanceFrames(1);
}

GameBench::~GameBench() {
    Director::getInstance()->setRenderer(nullptr);
    TextRasterizer::set(nullptr);
}

void GameBench::frame(bool draw) {
    Director::getInstance()->tick(TestHarness::kFrame, draw);
    if (draw && renderer_) finishFrame(renderer_->sdlRenderer());
}

void GameBench::show(Scene* scene) {
    Director::getInstance()->replaceScene(scene);
    harness_.advanceFrames(1);
}
