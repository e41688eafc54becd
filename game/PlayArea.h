#pragma once

#include "game/GameLayer.h"
#include "game/PlayAreaCharacter.h"
#include "game/PlayAreaEgg.h"
#include "game/PlayAreaFinale.h"
#include "game/PlayAreaJigsaw.h"
#include "game/PlayAreaView.h"
#include "game/PlayAreaWordLetters.h"

class Setting_panel;

// One level for the letter in AlphaValue, in phases of their own: the character to its outline
// (LetterCharacter), the egg (Egg), the jigsaw (Jigsaw) and the walking word letters
// (WordLetters), then the read-out and the word object's finale (Finale). The scene builds them,
// routes the touches to them, counts the placements and hands over from one to the next; its
// named steps below forward to the phase that does them. Observers read it through view()
class PlayArea : public GameLayer {
public:
    static engine::Scene* createScene();

    [[nodiscard]] bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Fades the face and limbs of word letter index, whose character code is letter
    void hideSlote(int letter, int index);
    // Puts a returned piece back under the others
    void SetOrder(int index);
    void objectRunnig(int index);
    void playSound();
    void StopPlaySound(float dt);
    void SoundRUnaction(float dt);
    void finalObjectAnim();
    void Gotopopup(float dt);
    void TimeCount(float dt);
    void setTouchOn();
    void setTouchOff();

    PlayAreaView view() const { return PlayAreaView(*this); }

private:
    friend class PlayAreaView;
    // What the current touch holds besides a piece
    enum class Holding { Nothing, Character, Letter };

    void placeIconAd();
    void completeStep();
    void pickUpCharacter();
    void releaseCharacter();
    void pickUpLetter(int k);
    void tapEgg();
    // The egg is open: the jigsaw and the word letters take over
    void hatch();
    // Lets go of the piece or word letter the touch holds
    void dropHeld();

    engine::Vec2 touchPoint_;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    engine::Sprite* adIcon_ = nullptr;
    engine::Sprite* moreButton_ = nullptr;
    // Runs the scene's timed sequences: the hatch's swipe, the fading of placed faces
    engine::Sprite* playBg2_ = nullptr;
    engine::Sprite* playBg_ = nullptr;
    Setting_panel* settingPanel_ = nullptr;
    Holding holding_ = Holding::Nothing;
    int stepsDone_ = 0;
    int stepsTotal_ = 0;

    LetterCharacter character_;
    Egg egg_;
    Jigsaw jigsaw_;
    WordLetters letters_;
    Finale finale_;
};
