#pragma once

#include "game/GameLayer.h"

// Shows the chosen letter's card large until the level itself exists; a tap or the back key
// returns to the letter selection
class LetterPreview : public GameLayer {
public:
    static engine::Scene* createScene();
    bool init() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

private:
    void backToSelection();
    bool leaving_ = false;
};
