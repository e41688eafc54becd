/*
 * Declares the title screen, whose touch handlers act either directly or through two one-shot
 * timer callbacks.
 */
#pragma once

#include "game/GameLayer.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

// The title screen: play, the sound and music switches, more games, the sponsor channel
class MainScreen : public GameLayer {
public:
    static engine::Scene* createScene();

    [[nodiscard]] bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Timer callback, run 0.3 seconds after a tap on play; it opens the letter selection.
    void go_next(float dt);
    // Timer callback that makes the title tappable again three seconds after a tap.
    void tital_action(float dt);

    engine::Vec2 touchPoint;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    // Null unless an icon ad was loaded when init ran.
    engine::Sprite* adIcon = nullptr;
    engine::Sprite* mainBg = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* musicButton = nullptr;
    engine::Sprite* moreButton = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* channelButton = nullptr;
    engine::SkeletonNode* charA = nullptr;
    engine::SkeletonNode* charF = nullptr;
    engine::SkeletonNode* charH = nullptr;
};
