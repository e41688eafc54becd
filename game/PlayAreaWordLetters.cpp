// The word's letters: their walks and chatter, catching, dropping and the fade of a placed face
#include <algorithm>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/Globals.h"
#include "game/PlayArea.h"
#include "game/SoundAction.h"

using namespace engine;

namespace {
constexpr int kHeldZ = 4;
constexpr int kRewalkZ = 3;
constexpr int kFaceFades = 20;
constexpr float kFaceAlpha = 0.07f;
const Vec2 kHopOffPoint(1115.67f, 297.14f);

// How long each chatter sound keeps the others quiet
constexpr float kChatterSeconds[8] = {0.86f, 0.96f, 0.47f, 0.91f, 0.91f, 1.01f, 3.2f, 1.58f};

float unitRandom() {
    return static_cast<float>(Random::instance().fraction());
}

float crossingSeconds() {
    return 4.0f + static_cast<float>(Random::instance()() % 3);
}

// A and D walk from right to left, every other letter from left to right
bool walksLeft(const Node* letter) {
    return letter->getTag() == 'A' || letter->getTag() == 'D';
}

// Each coordinate is a draw of its own, x first
Vec2 randomPoint(float x0, float xSpan) {
    const float x = x0 + xSpan * unitRandom();
    const float y = 200 + 300 * unitRandom();
    return {x, y};
}

// Crosses the screen, shrinks away off it, jumps back to its side and grows, for ever; a
// first step, when given, comes right after the wait
Action* crossings(float wait, FiniteTimeAction* firstStep, Vec2 farSide, float seconds,
                  Vec2 backAtStart) {
    std::vector<FiniteTimeAction*> steps{DelayTime::create(wait)};
    if (firstStep) steps.push_back(firstStep);
    for (FiniteTimeAction* step : {static_cast<FiniteTimeAction*>(MoveTo::create(seconds, farSide)),
                                   static_cast<FiniteTimeAction*>(ScaleTo::create(0.1f, 0)),
                                   static_cast<FiniteTimeAction*>(MoveTo::create(0, backAtStart)),
                                   static_cast<FiniteTimeAction*>(ScaleTo::create(0.1f, 1))})
        steps.push_back(step);
    return RepeatForever::create(Sequence::create(steps));
}

// Calls playSound after the wait, then once a crossing, for ever
Action* chatter(PlayArea* scene, float wait, float seconds) {
    return RepeatForever::create(Sequence::create(DelayTime::create(wait),
                                                  CallFunc::create([scene] { scene->playSound(); }),
                                                  DelayTime::create(seconds + 0.1f), nullptr));
}
}  // namespace

void PlayArea::startFirstWalk() {
    const int letters = wordLength - 1;
    Random& random = Random::instance();
    // At least two shuffles
    for (int s = 0; s < static_cast<int>(random() % letters) + 2; ++s)
        std::shuffle(letterOrder + 1, letterOrder + 1 + letters, random);

    for (int i = 1; i <= letters; ++i) {
        const float wait = 0.3f + 0.5f * (i - 1);
        const int k = letterOrder[i];
        SkeletonNode* letter = wordLetters[k];
        log("vale of arr %d", k);
        letter->clearTracks();
        letter->setAnimation(0, "Walk", true);
        const float seconds = crossingSeconds();
        if (walksLeft(letter)) {
            letter->setPosition(randomPoint(gameState().iphone5pos + 1200, 100));
            const float y0 = letter->getPositionY();
            const Vec2 farSide(-200 - gameState().iphone5pos + 100 * unitRandom(), y0);
            const Vec2 back = randomPoint(gameState().iphone5pos + 1200, 100);
            letter->runAction(crossings(wait, nullptr, farSide, seconds, back));
            letter->runAction(chatter(this, wait + 0.15f, seconds));
        } else {
            const float y0 = letter->getPositionY();
            const Vec2 farSide(gameState().iphone5pos + 1200 + 100 * unitRandom(), y0);
            const Vec2 back = randomPoint(-200 - gameState().iphone5pos, 100);
            letter->runAction(crossings(wait, nullptr, farSide, seconds, back));
            letter->runAction(chatter(this, wait + 0.1f, seconds));
        }
    }
}

void PlayArea::objectRunnig(int index) {
    SkeletonNode* letter = wordLetters[index];
    letter->clearTracks();
    letter->setAnimation(0, "Walk", true);
    letter->setLocalZOrder(kRewalkZ);
    const float seconds = crossingSeconds();
    if (walksLeft(letter)) {
        letter->setPosition(randomPoint(gameState().iphone5pos + 1230, -90));
        const float y0 = letter->getPositionY();
        const Vec2 farSide(-200 - gameState().iphone5pos + 100 * unitRandom(), y0);
        const Vec2 back = randomPoint(gameState().iphone5pos + 1230, -90);
        letter->runAction(crossings(0, nullptr, farSide, seconds, back));
        letter->runAction(chatter(this, 0.15f, seconds));
    } else {
        const float y0 = letter->getPositionY();
        const Vec2 farSide(gameState().iphone5pos + 1200 + 10 * unitRandom(), y0);
        const Vec2 back = randomPoint(-200 - gameState().iphone5pos, 100);
        // A step forward first, away from the edge it was thrown back to
        letter->runAction(crossings(0, MoveBy::create(0.1f, {100, 0}), farSide, seconds, back));
        letter->runAction(chatter(this, 0.1f, seconds));
    }
}

void PlayArea::playSound() {
    const unsigned r = Random::instance()();
    if (isSoundPlaying) return;
    isSoundPlaying = true;
    const unsigned choice = r % 8;
    AudioEngine::getInstance()->playEffect(formatString("funny%u.mp3", choice + 1));
    scheduleOnce(ENGINE_SCHEDULE_SELECTOR(PlayArea::StopPlaySound), kChatterSeconds[choice]);
}

void PlayArea::StopPlaySound(float) {
    isSoundPlaying = false;
}

void PlayArea::pickUpLetter(int k) {
    touchMode = 2;
    tappedLetter = k;
    log("anim tap %d", k);
    SkeletonNode* letter = wordLetters[k];
    letter->stopAllActions();
    letter->clearTracks();
    letter->setLocalZOrder(kHeldZ);
    letter->setAnimation(0, "Tap", true);
    // The drop is judged where the brush is: from the pick-up on it is where the finger is, or a
    // letter tapped without a move would be judged where an earlier drag left the brush
    brush->setPosition(touchPoint);
    AudioEngine::getInstance()->playEffect("funny3.mp3");
}

void PlayArea::moveLetter() {
    wordLetters[tappedLetter]->setPosition(touchPoint);
    brush->setPosition(touchPoint);
}

void PlayArea::dropLetter() {
    const int k = tappedLetter;
    const Rect probe = brush->getBoundingBox();
    for (int j = 1; j < wordLength; ++j) {
        Sprite* shadow = letterShadows[j];
        if (!probe.intersectsRect(shadow->getBoundingBox()) || shadow->getOpacity() != 255)
            continue;
        log("set  %d tag  %d", wordLetters[k]->getTag(), shadow->getTag());
        // Equal letters fit each other's shadows
        if (wordLetters[k]->getTag() == shadow->getTag() - 100) {
            placeLetter(k, j);
            return;
        }
    }
    hopOff(k);
}

void PlayArea::placeLetter(int k, int j) {
    SkeletonNode* letter = wordLetters[k];
    const int tag = letter->getTag();
    letter->clearTracks();
    letter->stopAllActions();
    slotLetter[j - 1] = k;
    log("cound arry %d", k);
    letter->setLocalZOrder(0);
    letter->setPosition(letterTargets[j]);
    letter->runAction(
        Spawn::create(ScaleTo::create(0.3f, letterScale), MoveBy::create(0.3f, {0, 0}), nullptr));
    letter->setOpacity(254);
    letterShadows[j]->setOpacity(254);
    runAction(Sequence::create(
        DelayTime::create(0.1f),
        SoundAction::create(formatString("AlphaVocal%d.mp3", word[j - 1] - 64), 2.27), nullptr));
    letter->addAnimation(0, "Idle2", true, 0);
    playBg2->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f),
                         CallFunc::create([this, tag, k] { hideSlote(tag, k); }), nullptr),
        kFaceFades));
    letterShadows[j]->runAction(FadeTo::create(0.3f, 0));
    completeStep();
    log("pirnt final total %d", stepsTotal);
    touchMode = 0;
    tappedLetter = 0;
}

void PlayArea::hopOff(int k) {
    SkeletonNode* letter = wordLetters[k];
    letter->clearTracks();
    letter->setAnimation(0, "Jump", true);
    auto* walkAgain = CallFunc::create([this, k] { objectRunnig(k); });
    if (letter->getTag() == 'A') {
        letter->runAction(Sequence::create(MoveTo::create(0.7f, kHopOffPoint), walkAgain, nullptr));
    } else {
        const Vec2 leftEdge = randomPoint(-150, 50);
        letter->runAction(Sequence::create(MoveTo::create(0.7f, kHopOffPoint),
                                           ScaleTo::create(0, 0), MoveTo::create(0, leftEdge),
                                           ScaleTo::create(0, 1), walkAgain, nullptr));
    }
    touchMode = 0;
    tappedLetter = 0;
}

void PlayArea::hideSlote(int letter, int index) {
    SkeletonNode* character = wordLetters[index];
    character->clearTracks();
    character->addAnimation(0, "Idle", false, 0);
    const std::vector<std::string>& names = slotNames[letter - 64];
    for (size_t j = 0; j < names.size(); ++j) {
        log("print %d ", static_cast<int>(j));
        if (Slot* slot = character->findSlot(names[j])) slot->color.a = kFaceAlpha;
    }
}
