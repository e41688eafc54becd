#pragma once

#include "game/GameLayer.h"

namespace engine {
class Sprite;
}  // namespace engine

// The level-complete scene: stars by the time taken, then previous, replay, next, or the way
// out through the exit popup
class PopupClass : public GameLayer {
public:
    static engine::Scene* createScene();

    [[nodiscard]] bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Opacity 255 marks the next and previous buttons enabled, 100 disabled
    static constexpr uint8_t kEnabledOpacity = 255;
    static constexpr uint8_t kDisabledOpacity = 100;

    engine::Vec2 touchPoint;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* popupBg = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Sprite* rays = nullptr;
    engine::Sprite* giraffe = nullptr;
    engine::Sprite* frog = nullptr;
    engine::Sprite* panda = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* prevButton = nullptr;
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* replayButton = nullptr;
    // Index 0..2 hold stars 1..3
    engine::Sprite* starShadows[3] = {};
    engine::Sprite* stars[3] = {};

private:
    void awardStars();
};
