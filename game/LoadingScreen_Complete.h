#pragma once

#include "game/GameLayer.h"

namespace engine {
class Action;
class Animation;
class Label;
class ProgressBar;
class Sprite;
}  // namespace engine

// Between two levels: an interstitial, a bar that fills for about ten seconds, at most one
// rating request, then the play scene for the letter already chosen
class LoadingScreen_Complete : public GameLayer {
public:
    static engine::Scene* createScene();

    [[nodiscard]] bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void progressbar_fill_start(float dt);
    void progress_done(float dt);

    engine::Vec2 touchPoint;
    engine::Sprite* videoSponsorButton = nullptr;
    engine::Animation* loadingAnimation = nullptr;
    engine::Action* loadingAnimate = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* moreButton = nullptr;
    engine::Sprite* adIcon = nullptr;
    engine::Sprite* barFrame = nullptr;
    engine::ProgressBar* progressBar = nullptr;
    engine::Sprite* loadingSprite = nullptr;
    bool ratePromptShown = false;
    engine::Label* percentLabel = nullptr;
};
