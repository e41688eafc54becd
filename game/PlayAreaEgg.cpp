// The letter character to its outline, the egg and the hatch
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/Globals.h"
#include "game/PlayArea.h"
#include "game/SoundAction.h"

using namespace engine;

namespace {
constexpr float kOutlineReach = 100;
// B's character is held above the finger
constexpr float kLetterBLift = 100;
constexpr int kWrapperTorn = 3;
constexpr int kHatched = 7;
const Vec2 kFilledLetterCorner(141.61f, 215.28f);
}  // namespace

void PlayArea::pickUpCharacter() {
    alphaCharacter->clearTracks();
    alphaCharacter->addAnimation(0, "Tap", true, 0);
    AudioEngine::getInstance()->playEffect("Chipmunks_sound.mp3", true);
    touchMode = 1;
}

void PlayArea::moveCharacter() {
    if (gameState().AlphaValue == 2) {
        alphaCharacter->setPosition(touchPoint.x, touchPoint.y + kLetterBLift);
        log("move b");
    } else {
        alphaCharacter->setPosition(touchPoint);
    }
}

void PlayArea::releaseCharacter() {
    AudioEngine::getInstance()->stopAllEffects();
    if (alphaCharacter->getPosition().distance(alphaShadow->getPosition()) < kOutlineReach) {
        alphaShadow->setTexture(formatString("alphabet_%d.png", gameState().AlphaValue));
        alphaCharacter->setScale(0);
        runAction(Sequence::create(
            DelayTime::create(0.1f),
            SoundAction::create(formatString("AlphaVocal%d.mp3", gameState().AlphaValue), 2.27),
            nullptr));
        alphaShadow->runAction(Sequence::create(
            DelayTime::create(0.5f), MoveTo::create(0.3f, kFilledLetterCorner), nullptr));
        for (Sprite* part : {eggWrapper, eggUp, eggDown})
            part->runAction(
                Sequence::create(DelayTime::create(0.85f), ScaleTo::create(0.2f, 1.0f), nullptr));
    } else {
        alphaCharacter->clearTracks();
        alphaCharacter->addAnimation(0, "Jump", true, 0);
    }
    touchMode = 0;
}

void PlayArea::tapEgg() {
    AudioEngine* audio = AudioEngine::getInstance();
    // A part counts only once it has grown to full size
    auto tappable = [this](Sprite* part) {
        return part->getBoundingBox().containsPoint(touchPoint) && part->getScale() == 1.0f &&
               part->isVisible();
    };
    if (tappable(eggWrapper)) {
        wordObject->setScale(objectScale);
        ++eggCrackStep;
        audio->playEffect("Eggcrek.mp3");
        if (eggCrackStep == kWrapperTorn) {
            eggCrackStep = 1;
            eggWrapper->setVisible(false);
        } else {
            eggWrapper->setTexture(formatString("egg_wraper_%d.png", eggCrackStep));
        }
    } else if (tappable(eggUp)) {
        ++eggCrackStep;
        log("chek countr %d", eggCrackStep);
        audio->playEffect("Eggcrek.mp3");
        if (eggCrackStep != kHatched) {
            eggUp->setTexture(formatString("egg_up%d.png", eggCrackStep));
            eggDown->setTexture(formatString("egg_down%d.png", eggCrackStep));
        } else {
            hatch();
        }
    }
}

void PlayArea::hatch() {
    log("done");
    eggUp->setVisible(false);
    eggDown->setVisible(false);
    for (int k = 1; k <= pieceCount; ++k) {
        wordObject->setVisible(false);
        // The letter shows assembled for a moment before its pieces fly out
        pieces[k]->setScale(1);
        pieceShadows[k]->setScale(1);
        pieces[k]->runAction(Sequence::create(
            DelayTime::create(0.7f), EaseBackOut::create(MoveTo::create(0.4f, pieceHomes[k])),
            FadeTo::create(0, 255), nullptr));
        pieces[k]->runAction(
            Sequence::create(DelayTime::create(0.8f), ScaleTo::create(0.25f, 0.75f), nullptr));
        alphaShadow->setVisible(false);
        playBg2->runAction(Sequence::create(DelayTime::create(0.5f),
                                            SoundAction::create("swipeup.mp3", 0.89), nullptr));
    }
    for (int j = 1; j < wordLength; ++j) {
        letterShadows[j]->runAction(ScaleTo::create(0.3f, 0.6f));
        wordLetters[j]->setScale(1.0f);
    }
    startFirstWalk();
}
