#pragma once

#include <memory>

#include "engine/director/Director.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTextRasterizer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "engine/testing/sdl/OffscreenWindow.h"

// The launched game in the headless harness with the real assets and real text. With a window,
// frames can also be drawn offscreen at 1024 x 768, as a headless run draws its screenshots
class GameBench {
public:
    explicit GameBench(bool withWindow);
    ~GameBench();
    GameBench(const GameBench&) = delete;
    GameBench& operator=(const GameBench&) = delete;

    engine::TestHarness& harness() { return harness_; }
    // Null without a window
    engine::SdlRenderer* renderer() const { return window_ ? &window_->renderer() : nullptr; }

    // One frame of game time: the update alone, or drawn offscreen and waited for
    void frame(bool draw);
    // Replaces the running scene and steps one frame so it is on stage
    void show(engine::Scene* scene);

private:
    engine::TestHarness harness_;
    engine::SdlTextRasterizer text_;
    std::unique_ptr<engine::OffscreenWindow> window_;
};
