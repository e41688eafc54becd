/*
 * Declares a layer whose three float methods are timer callbacks: progressbar_fill_start runs once
 * and starts the other two, which share count.
 */
#pragma once

#include "game/GameLayer.h"

namespace engine {
class Label;
class ProgressBar;
class Sprite;
}  // namespace engine

// The opening screen: the title flips, then the bar fills, slowly until an interstitial is ready
class loading_screen : public GameLayer {
public:
    static engine::Scene* createScene();

    [[nodiscard]] bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void progressbar_fill_start(float dt);
    void progress_done(float dt);
    void AdLoad(float dt);

    // Where the latest touch was, as converted by touchLocation; rewritten on began, moved and
    // ended.
    engine::Vec2 touchPoint;
    // The bar's percentage, raised by one on each progress_done tick. It is not reset when the
    // timer's pace changes, and 100 ends the screen.
    int count = 0;
    engine::Label* percentLabel = nullptr;
    engine::Sprite* loadingBg = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* moreButton = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* barBg = nullptr;
    engine::Sprite* loadingAnim = nullptr;
    engine::ProgressBar* loadingBar = nullptr;
};
