#pragma once

#include "engine/scene/Button.h"
#include "game/GameLayer.h"

namespace engine {
class Sprite;
}  // namespace engine

// The overlay that asks whether to leave the level: yes goes to the letter selection, no
// resumes the game, more games opens the host's page. Its parts draw above everything
class Exit_PopUp_Ad_View : public GameLayer {
public:
    static Exit_PopUp_Ad_View* create();
    // What every opener does while no overlay is open: hides the icon ad, pauses the sounds,
    // the engine and the music, and adds a new overlay to the opener at z 500
    static Exit_PopUp_Ad_View* openOver(engine::Node* opener);
    // The back key and the level buttons: every effect cut, the overlay opened over opener
    // unless one is open already, then a click
    static void openOverWithClick(engine::Node* opener);

    [[nodiscard]] bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void Yes_touchEvent(engine::Ref* sender, engine::Button::TouchEventType type);
    void No_touchEvent(engine::Ref* sender, engine::Button::TouchEventType type);
    void More_touchEvent(engine::Ref* sender, engine::Button::TouchEventType type);
    // The blocker's: it only keeps taps from what lies beneath
    void touchEvent(engine::Ref* sender, engine::Button::TouchEventType type);

    static constexpr int kOverlayZ = 500;

    engine::Vec2 touchPoint;
    engine::Size windowSize;
    engine::Vec2 panelScale;
    engine::Sprite* panel = nullptr;
    engine::Button* blocker = nullptr;
    engine::Button* yesButton = nullptr;
    engine::Button* noButton = nullptr;
    engine::Button* moreGamesButton = nullptr;
};
