// The read-out of the word, the word object's finale and the way to the level-complete popup
#include "bridge/firebase/Analytics.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/Globals.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "game/SoundAction.h"

using namespace engine;

namespace {
constexpr float kLetterSoundGap = 0.9f;
constexpr int kObjectTaps = 500;
constexpr float kFinaleSeconds = 7;

struct ObjectPose {
    float drop;
    // Negative: the object keeps the scale it got in the egg
    float scale;
};

// How far the word object moves down and its scale at the finale, by letter number
ObjectPose finalePose(int letter) {
    switch (letter) {
        case 1:
            return {0, -1};
        case 2:
            return {0, 0.8f};
        case 6:
            return {50, 0.5f};
        case 7:
            return {70, 0.5f};
        case 8:
        case 11:
            return {70, 0.6f};
        case 9:
            return {0, 1.0f};
        case 15:
            return {80, 0.6f};
        case 16:
        case 17:
            return {100, 0.5f};
        case 18:
        case 19:
        case 25:
        case 26:
            return {100, 0.6f};
        case 20:
        case 22:
            return {100, 1.0f};
        default:
            return {0, 0.6f};
    }
}
}  // namespace

void PlayArea::SoundRUnaction(float) {
    if (wordLength < 2) return;
    const int letters = wordLength - 1;
    float t = 0;
    for (int j = 1; j <= letters; ++j) {
        runAction(Sequence::create(
            DelayTime::create(t),
            SoundAction::create(formatString("Letters_%d.mp3", word[j - 1] - 64), 0.9), nullptr));
        const int k = slotLetter[j - 1];
        const float s = letterShadows[k]->getScale();
        std::vector<FiniteTimeAction*> bounce{DelayTime::create(t), ScaleTo::create(0.2f, s + 0.2f),
                                              ScaleTo::create(0.2f, s)};
        if (j == letters) {
            log("lenth lastc %d", gameState().AlphaValue);
            bounce.push_back(DelayTime::create(0.3f));
            bounce.push_back(
                SoundAction::create(formatString("Sound%d.mp3", gameState().AlphaValue), 1.03));
            bounce.push_back(CallFunc::create([this] { finalObjectAnim(); }));
        }
        wordLetters[k]->runAction(Sequence::create(bounce));
        t += kLetterSoundGap;
    }
}

void PlayArea::finalObjectAnim() {
    for (int k = 1; k <= pieceCount; ++k) pieceShadows[k]->setVisible(false);
    for (int k = 1; k < wordLength; ++k) wordLetters[k]->runAction(ScaleTo::create(0.2f, 0));
    wordObject->setVisible(true);
    wordObject->clearTracks();

    const ObjectPose pose = finalePose(gameState().AlphaValue);
    wordObject->setPositionY(wordObject->getPositionY() - pose.drop);
    if (pose.scale >= 0) wordObject->setScale(pose.scale);

    const unsigned sound = Random::instance()() % 10 + 1;
    AudioEngine::getInstance()->playEffect(formatString("F%u.mp3", sound), true);
    for (int i = 1; i <= kObjectTaps; ++i)
        wordObject->addAnimation(0, i % 3 == 0 ? "Tap2" : "Tap", false, 0);
    schedule(ENGINE_SCHEDULE_SELECTOR(PlayArea::Gotopopup), kFinaleSeconds);
}

void PlayArea::Gotopopup(float) {
    firebase::analytics::LogEvent(formatString("AlphabetEnd%d", gameState().AlphaValue).c_str());
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, PopupClass::createScene()));
}
