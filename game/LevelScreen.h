#pragma once

#include "game/GameLayer.h"

class ScrollLayer;

// The letter selection: a carousel of 26 cards, a strip with the centred letter and its
// neighbours, home and the back key to the menu
class LevelScreen : public GameLayer {
public:
    // A card whose level was left out at start
    static constexpr uint8_t kLeftOutOpacity = 100;
    static engine::Scene* createScene();

    [[nodiscard]] bool init() override;
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    engine::Vec2 touchPoint;
    engine::Vec2 startPoint;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Sprite* levelBg = nullptr;
    engine::Sprite* adIcon = nullptr;
    engine::Sprite* moreButton = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* channelButton = nullptr;
    engine::Sprite* cardFrame = nullptr;
    engine::Sprite* upPart = nullptr;
    engine::Sprite* upPartShadow = nullptr;
    engine::Sprite* downPart = nullptr;
    engine::Sprite* downPartShadow = nullptr;
    // Index 1..26
    engine::Sprite* cards[27] = {};
    // Index 1..26; 0 and 27 stay empty so the strip has no neighbour before A or after Z
    engine::Sprite* letters[28] = {};
    ScrollLayer* scrollLayer = nullptr;
    // The letter whose play scene has its pictures decoded ahead (0: none, until the fade in is
    // over; -1: nothing prepared yet)
    int preparedLetter = -1;
    bool entered = false;
};
