#include "game/PlayAreaWordLetters.h"

#include <algorithm>
#include <cstdint>

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/GameLayer.h"
#include "game/Globals.h"
#include "game/PlayArea.h"
#include "game/PlayAreaCatalogue.h"
#include "game/SkeletonStandIn.h"
#include "game/SoundAction.h"

using namespace engine;

namespace {
constexpr uint8_t kFree = 255;
constexpr uint8_t kMatched = 254;
constexpr int kHeldZ = 4;
constexpr int kRewalkZ = 3;
constexpr int kFaceFades = 20;
constexpr float kFaceAlpha = 0.07f;
constexpr float kPlacedScale = 0.6f;
const Vec2 kHopOffPoint(1115.67f, 297.14f);

// How long each chatter sound keeps the others quiet
constexpr float kChatterSeconds[8] = {0.86f, 0.96f, 0.47f, 0.91f, 0.91f, 1.01f, 3.2f, 1.58f};

float unitRandom() {
    return static_cast<float>(Random::instance().fraction());
}

// The remainder is 0, 1 or 2, so a crossing takes 4, 5 or 6 seconds.
float crossingSeconds() {
    return 4.0f + static_cast<float>(Random::instance()() % 3);
}

// The catalogue row of the letter the node shows: its tag is the letter's character code
const LetterEntry& rowOf(const Node* letter) {
    return kLetterCatalogue[letter->getTag() - 'A' + 1];
}

// Each coordinate is a draw of its own, x first
Vec2 randomPoint(float x0, float xSpan) {
    // Two statements fix the order of the draws, which the arguments of one call would not. A
    // negative xSpan reaches back from x0: 1230 with -90 draws between 1140 and 1230.
    const float x = x0 + xSpan * unitRandom();
    const float y = 200 + 300 * unitRandom();
    return {x, y};
}

// Crosses the screen, shrinks away off it, jumps back to its side and grows, for ever; a
// first step, when given, comes right after the wait
Action* crossings(float wait, FiniteTimeAction* firstStep, Vec2 farSide, float seconds,
                  Vec2 backAtStart) {
    // The wait and the first step are inside the repeated sequence, so they come again each round:
    // a wait of 0.3 and 4 seconds of walking make rounds of 4.5 s. The way back is one fixed point
    // for all rounds. Its y is a draw of its own, so from the second round on the path slopes from
    // that y to the far side's. Shrinking to 0 hides the jump.
    std::vector<FiniteTimeAction*> steps{DelayTime::create(wait)};
    if (firstStep) steps.push_back(firstStep);
    for (FiniteTimeAction* step : {static_cast<FiniteTimeAction*>(MoveTo::create(seconds, farSide)),
                                   static_cast<FiniteTimeAction*>(ScaleTo::create(0.1f, 0)),
                                   static_cast<FiniteTimeAction*>(MoveTo::create(0, backAtStart)),
                                   static_cast<FiniteTimeAction*>(ScaleTo::create(0.1f, 1))})
        steps.push_back(step);
    return RepeatForever::create(Sequence::create(steps));
}

// Calls the scene's playSound after the wait, then once a crossing, for ever
Action* chatterLoop(PlayArea* scene, float wait, float seconds) {
    return RepeatForever::create(Sequence::create(DelayTime::create(wait),
                                                  CallFunc::create([scene] { scene->playSound(); }),
                                                  DelayTime::create(seconds + 0.1f), nullptr));
}
}  // namespace

void WordLetters::build(PlayArea* scene, Node* runner, int letter) {
    scene_ = scene;
    runner_ = runner;
    word_ = kLetterCatalogue[letter].word;
    const size_t n = word_.size();
    letters_.reserve(n);
    shadows_.reserve(n);
    targets_.reserve(n);
    Random& random = Random::instance();
    std::vector<float> shadowWidths;
    shadowWidths.reserve(n);
    for (int i = 1; i <= static_cast<int>(n); ++i) {
        const char c = word_[index(i)];
        Sprite* shadow = addSprite(scene, formatString("alphabet_%d_shadow.png", c - 64).c_str(),
                                   {0, kWordRowY});
        shadowWidths.push_back(shadow->getContentSize().width);
        shadow->setTag(c + 100);
        shadow->setScale(0);
        shadows_.push_back(shadow);

        log("animation %c", c);
        SkeletonNode* character = SkeletonNode::createWithJsonFile(
            formatString("%c.json", c), formatString("%c.atlas", c), 1.0f);
        standInForBrokenSkeleton(character, formatString("alphabet_%d.png", c - 64));
        const float entryX = -200.0f + static_cast<float>(random() % 101);
        character->setPosition(entryX, kLetterEntryPoints[i].y);
        character->setTag(c);
        scene->addChild(character, 2);
        character->setScale(0);
        letters_.push_back(character);
        targets_.emplace_back(kLetterTargets[letter][i].x, kLetterTargets[letter][i].y);
    }
    for (int i = 1; i <= count(); ++i) order_.push_back(i);
    onShadow_.assign(n, 0);

    const std::vector<float> xs = wordRowXs(letter, shadowWidths);
    for (int i = 1; i <= count(); ++i) shadow(i)->setPosition(xs[index(i)], kWordRowY);

    brush_ = addSprite(scene, "brush.png", {-10000, -6521455}, -1);
}

void WordLetters::show() {
    for (int j = 1; j <= count(); ++j) {
        shadow(j)->runAction(ScaleTo::create(0.3f, 0.6f));
        letter(j)->setScale(1.0f);
    }
}

void WordLetters::startWalking() {
    const int letters = count();
    Random& random = Random::instance();
    // At least two shuffles
    for (int s = 0; s < static_cast<int>(random() % letters) + 2; ++s)
        std::shuffle(order_.begin(), order_.end(), random);

    for (int i = 1; i <= letters; ++i) {
        const float wait = 0.3f + 0.5f * (i - 1);
        const int k = walkingOrder(i);
        SkeletonNode* walker = letter(k);
        log("vale of arr %d", k);
        walker->clearTracks();
        walker->setAnimation(0, "Walk", true);
        const float seconds = crossingSeconds();
        if (rowOf(walker).walksLeft) {
            walker->setPosition(randomPoint(gameState().iphone5pos + 1200, 100));
            const float y0 = walker->getPositionY();
            const Vec2 farSide(-200 - gameState().iphone5pos + 100 * unitRandom(), y0);
            const Vec2 back = randomPoint(gameState().iphone5pos + 1200, 100);
            walker->runAction(crossings(wait, nullptr, farSide, seconds, back));
            walker->runAction(chatterLoop(scene_, wait + 0.15f, seconds));
        } else {
            const float y0 = walker->getPositionY();
            const Vec2 farSide(gameState().iphone5pos + 1200 + 100 * unitRandom(), y0);
            const Vec2 back = randomPoint(-200 - gameState().iphone5pos, 100);
            walker->runAction(crossings(wait, nullptr, farSide, seconds, back));
            walker->runAction(chatterLoop(scene_, wait + 0.1f, seconds));
        }
    }
}

void WordLetters::walkAgain(int k) {
    SkeletonNode* walker = letter(k);
    walker->clearTracks();
    walker->setAnimation(0, "Walk", true);
    walker->setLocalZOrder(kRewalkZ);
    const float seconds = crossingSeconds();
    if (rowOf(walker).walksLeft) {
        walker->setPosition(randomPoint(gameState().iphone5pos + 1230, -90));
        const float y0 = walker->getPositionY();
        const Vec2 farSide(-200 - gameState().iphone5pos + 100 * unitRandom(), y0);
        const Vec2 back = randomPoint(gameState().iphone5pos + 1230, -90);
        walker->runAction(crossings(0, nullptr, farSide, seconds, back));
        walker->runAction(chatterLoop(scene_, 0.15f, seconds));
    } else {
        const float y0 = walker->getPositionY();
        const Vec2 farSide(gameState().iphone5pos + 1200 + 10 * unitRandom(), y0);
        const Vec2 back = randomPoint(-200 - gameState().iphone5pos, 100);
        // A step forward first, away from the edge it was thrown back to
        walker->runAction(crossings(0, MoveBy::create(0.1f, {100, 0}), farSide, seconds, back));
        walker->runAction(chatterLoop(scene_, 0.1f, seconds));
    }
}

void WordLetters::chatter() {
    const unsigned r = Random::instance()();
    if (chattering_) return;
    chattering_ = true;
    const unsigned choice = r % 8;
    AudioEngine::getInstance()->playEffect(formatString("funny%u.mp3", choice + 1));
    scene_->scheduleOnce(ENGINE_SCHEDULE_SELECTOR(PlayArea::StopPlaySound),
                         kChatterSeconds[choice]);
}

void WordLetters::quiet() {
    chattering_ = false;
}

void WordLetters::pickUp(int k, Vec2 finger) {
    held_ = k;
    log("anim tap %d", k);
    SkeletonNode* caught = letter(k);
    caught->stopAllActions();
    caught->clearTracks();
    caught->setLocalZOrder(kHeldZ);
    caught->setAnimation(0, "Tap", true);
    // The drop is judged where the brush is: from the pick-up on it is where the finger is, or a
    // letter tapped without a move would be judged where an earlier drag left the brush
    brush_->setPosition(finger);
    AudioEngine::getInstance()->playEffect("funny3.mp3");
}

void WordLetters::carry(Vec2 finger) {
    letter(held_)->setPosition(finger);
    brush_->setPosition(finger);
}

bool WordLetters::drop() {
    const int k = held_;
    held_ = 0;
    const Rect probe = brush_->getBoundingBox();
    for (int j = 1; j <= count(); ++j) {
        if (!probe.intersectsRect(shadow(j)->getBoundingBox()) || !isShadowFree(j)) continue;
        log("set  %d tag  %d", letter(k)->getTag(), shadow(j)->getTag());
        // Equal letters fit each other's shadows
        if (letter(k)->getTag() == shadow(j)->getTag() - 100) {
            place(k, j);
            return true;
        }
    }
    hopOff(k);
    return false;
}

void WordLetters::place(int k, int j) {
    SkeletonNode* placed = letter(k);
    const int tag = placed->getTag();
    placed->clearTracks();
    placed->stopAllActions();
    onShadow_[index(j)] = k;
    log("cound arry %d", k);
    placed->setLocalZOrder(0);
    placed->setPosition(target(j));
    placed->runAction(
        Spawn::create(ScaleTo::create(0.3f, kPlacedScale), MoveBy::create(0.3f, {0, 0}), nullptr));
    placed->setOpacity(kMatched);
    shadow(j)->setOpacity(kMatched);
    scene_->runAction(Sequence::create(
        DelayTime::create(0.1f),
        SoundAction::create(formatString("AlphaVocal%d.mp3", word_[index(j)] - 64), 2.27),
        nullptr));
    placed->addAnimation(0, "Idle2", true, 0);
    PlayArea* scene = scene_;
    runner_->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f),
                         CallFunc::create([scene, tag, k] { scene->hideSlote(tag, k); }), nullptr),
        kFaceFades));
    shadow(j)->runAction(FadeTo::create(0.3f, 0));
}

void WordLetters::hopOff(int k) {
    SkeletonNode* missed = letter(k);
    missed->clearTracks();
    missed->setAnimation(0, "Jump", true);
    PlayArea* scene = scene_;
    auto* walkAgain = CallFunc::create([scene, k] { scene->objectRunnig(k); });
    if (rowOf(missed).hopOff == HopOff::OnFromTheHop) {
        missed->runAction(Sequence::create(MoveTo::create(0.7f, kHopOffPoint), walkAgain, nullptr));
    } else {
        const Vec2 leftEdge = randomPoint(-150, 50);
        missed->runAction(Sequence::create(MoveTo::create(0.7f, kHopOffPoint),
                                           ScaleTo::create(0, 0), MoveTo::create(0, leftEdge),
                                           ScaleTo::create(0, 1), walkAgain, nullptr));
    }
}

void WordLetters::fadeFace(int code, int k) {
    SkeletonNode* character = letter(k);
    character->clearTracks();
    character->addAnimation(0, "Idle", false, 0);
    const std::vector<std::string>& names = kFaceSlotNames[code - 64];
    for (size_t j = 0; j < names.size(); ++j) {
        log("print %d ", static_cast<int>(j));
        if (Slot* slot = character->findSlot(names[j])) slot->color.a = kFaceAlpha;
    }
}

bool WordLetters::isLoose(int k) const {
    return letter(k)->getOpacity() == kFree;
}

bool WordLetters::isPlaced(int k) const {
    return letter(k)->getOpacity() == kMatched;
}

bool WordLetters::isShadowFree(int j) const {
    return shadow(j)->getOpacity() == kFree;
}
