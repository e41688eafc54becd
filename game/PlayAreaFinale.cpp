#include "game/PlayAreaFinale.h"

#include <string>
#include <vector>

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
#include "game/PlayAreaCatalogue.h"
#include "game/PlayAreaJigsaw.h"
#include "game/PlayAreaWordLetters.h"
#include "game/PopupClass.h"
#include "game/SkeletonStandIn.h"
#include "game/SoundAction.h"

using namespace engine;

namespace {
const Vec2 kObjectPoint(519.99f, 265.33f);
constexpr int kObjectIdles = 500;
constexpr float kLetterSoundGap = 0.9f;
constexpr int kObjectTaps = 500;
constexpr float kFinaleSeconds = 7;
}  // namespace

void Finale::addObject(Node* scene, int letter) {
    objectScale_ = kLetterCatalogue[letter].objectScale;
    const std::string object = kLetterCatalogue[letter].objectName;
    object_ = SkeletonNode::createWithJsonFile(object + ".json", object + ".atlas", 1.0f);
    standInForBrokenSkeleton(object_, object + ".png");
    object_->setPosition(kObjectPoint);
    scene->addChild(object_);
    object_->setScale(0);
    for (int j = 1; j <= kObjectIdles; ++j)
        object_->addAnimation(0, j % 3 == 0 ? "Idle_EB" : "Idle", false, 0);
}

void Finale::showInEgg() {
    object_->setScale(objectScale_);
}

void Finale::hideObject() {
    object_->setVisible(false);
}

void Finale::readOut(PlayArea* scene, const WordLetters& letters) {
    const int count = letters.count();
    if (count < 1) return;
    const std::string& word = letters.word();
    float t = 0;
    for (int j = 1; j <= count; ++j) {
        scene->runAction(Sequence::create(
            DelayTime::create(t),
            SoundAction::create(formatString("Letters_%d.mp3", word[size_t(j - 1)] - 64), 0.9),
            nullptr));
        const int k = letters.letterOnShadow(j);
        // Every shadow stands at one scale by now; the one numbered as the letter gives it
        const float s = letters.shadow(k)->getScale();
        std::vector<FiniteTimeAction*> bounce{DelayTime::create(t), ScaleTo::create(0.2f, s + 0.2f),
                                              ScaleTo::create(0.2f, s)};
        if (j == count) {
            log("lenth lastc %d", gameState().AlphaValue);
            ++begun_;
            bounce.push_back(DelayTime::create(0.3f));
            bounce.push_back(
                SoundAction::create(formatString("Sound%d.mp3", gameState().AlphaValue), 1.03));
            bounce.push_back(CallFunc::create([scene] { scene->finalObjectAnim(); }));
        }
        letters.letter(k)->runAction(Sequence::create(bounce));
        t += kLetterSoundGap;
    }
}

void Finale::begin(PlayArea* scene, Jigsaw& jigsaw, const WordLetters& letters) {
    on_ = true;
    jigsaw.hideSlots();
    for (int k = 1; k <= letters.count(); ++k)
        letters.letter(k)->runAction(ScaleTo::create(0.2f, 0));
    object_->setVisible(true);
    object_->clearTracks();

    const LetterEntry& row = kLetterCatalogue[gameState().AlphaValue];
    object_->setPositionY(object_->getPositionY() - row.finaleDrop);
    if (row.finaleScale != kKeepsEggScale) object_->setScale(row.finaleScale);

    const unsigned sound = Random::instance()() % 10 + 1;
    AudioEngine::getInstance()->playEffect(formatString("F%u.mp3", sound), true);
    for (int i = 1; i <= kObjectTaps; ++i)
        object_->addAnimation(0, i % 3 == 0 ? "Tap2" : "Tap", false, 0);
    scene->schedule(ENGINE_SCHEDULE_SELECTOR(PlayArea::Gotopopup), kFinaleSeconds);
}

void Finale::goToPopup() {
    firebase::analytics::LogEvent(formatString("AlphabetEnd%d", gameState().AlphaValue).c_str());
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, PopupClass::createScene()));
}
