#pragma once

#include <string>
#include <vector>

#include "game/GameLayer.h"

namespace engine {
class SkeletonNode;
}
class Setting_panel;

// One level for the letter in AlphaValue: the character to its outline, the egg, the jigsaw and
// the walking word letters, then the read-out and the word object's finale. The per-piece and
// per-letter arrays are used from index 1 (slotLetter from 0); the class spans the
// PlayArea*.cpp sources by concern
class PlayArea : public GameLayer {
public:
    static constexpr int kSlots = 50;

    static engine::Scene* createScene();

    [[nodiscard]] bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Fades the face and limbs of wordLetters[index], whose character code is letter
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

    // The scale a piece returns home at
    static constexpr float kHomeScale = 0.85f;

    // Read-only views for tests and the autoplay bot
    int letterCount() const { return wordLength - 1; }
    // Loose pieces can be picked up
    bool isPieceLoose(int k) const;
    // Free letters can be caught, free shadows can take a letter
    bool isLetterFree(int i) const;
    bool isShadowFree(int j) const;
    // Every piece and letter is placed
    bool isFinished() const { return stepsTotal > 0 && stepsDone >= stepsTotal; }

    engine::Vec2 touchPoint;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Sprite* adIcon = nullptr;
    engine::Sprite* moreButton = nullptr;
    engine::Sprite* playBg2 = nullptr;
    engine::Sprite* playBg = nullptr;
    engine::Sprite* alphaShadow = nullptr;
    engine::SkeletonNode* alphaCharacter = nullptr;
    Setting_panel* settingPanel = nullptr;
    // 0 nothing, 1 the letter character, 2 a word letter
    int touchMode = 0;
    // Wrapper taps count 1 to 3, shell taps 2 to 7
    int eggCrackStep = 0;
    int pieceCount = 0;
    int selectedPiece = 0;
    int stepsDone = 0;
    int stepsTotal = 0;
    // Entry j - 1: the word letter dropped on shadow j
    int slotLetter[kSlots] = {};
    engine::SkeletonNode* wordObject = nullptr;
    engine::SkeletonNode* wordLetters[kSlots] = {};
    float objectScale = 0;
    float letterScale = 0;
    engine::Vec2 letterTargets[kSlots];
    engine::Sprite* eggUp = nullptr;
    engine::Sprite* eggDown = nullptr;
    engine::Sprite* eggWrapper = nullptr;
    bool isSoundPlaying = false;
    // Follows the finger while a letter is held; its box is the drop test
    engine::Sprite* brush = nullptr;
    engine::Sprite* letterShadows[kSlots] = {};
    std::vector<std::string> alphaNames;
    std::vector<std::string> slotNames[kSlots];
    std::vector<std::string> objectNames;
    // Letters of the word plus one
    int wordLength = 0;
    int tappedLetter = 0;
    int letterOrder[kSlots] = {};
    std::string word;
    engine::Sprite* pieceShadows[kSlots] = {};
    engine::Sprite* pieces[kSlots] = {};
    engine::Vec2 pieceHomes[kSlots];
    engine::Vec2 letterEntryPoints[kSlots];

private:
    void buildLetterRow();
    void shufflePieceHomes();
    void keepHomesInReach();
    void placeIconAd();

    void completeStep();
    // Lets go of the piece or word letter the touch holds
    void dropHeld();
    void pickUpPiece(int k);
    void dropPiece();

    void pickUpCharacter();
    void moveCharacter();
    void releaseCharacter();
    void tapEgg();
    void hatch();

    void startFirstWalk();
    void pickUpLetter(int k);
    void moveLetter();
    void dropLetter();
    void placeLetter(int k, int j);
    void hopOff(int k);
};
