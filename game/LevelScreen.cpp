#include "game/LevelScreen.h"

#include "bridge/AdSponsor.h"
#include "bridge/PromoDeck.h"
#include "bridge/firebase/Analytics.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Sprite.h"
#include "game/Globals.h"
#include "game/LetterCatalogueCheck.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/ScenePictures.h"
#include "game/ScrollLayer.h"
#include "game/SurroundBackground.h"

using namespace engine;

namespace {
// The centred card, where a tap chooses the letter
const Rect kCentredCard(347.27f, 201.8f, 324, 364);
// A finger that lifts this far or farther from where it went down was dragging the carousel, not
// choosing a card.
constexpr float kTapSlack = 10;
}  // namespace

Scene* LevelScreen::createScene() {
    return sceneWithScreen<LevelScreen>();
}

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    firebase::analytics::SetCurrentScreen("LevelScreen", "LevelScreen");
    firebase::analytics::LogEvent("LevelScreen");
    PromoDeck::hideBannerAds();

    const Size win = Director::getInstance()->getWinSize();
    const float sx = designScaleX(), sy = designScaleY(), k = designScaleMean();

    levelBg = addSurroundBackground(this, "level_screen_bg", {win.width / 2, win.height / 2});
    levelBg->setScale(sx, sy);

    adIcon = addSprite(this, "ad-icon_quillberry.png", {sx * 2000, sy * 2000}, 10);
    adIcon->setScale(k);
    adIcon->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, k), ScaleTo::create(0.5f, k * 0.9f), nullptr)));
    if (PromoDeck::isIconADLoaded()) {
        adIcon->setPosition(sx * 926.43f, sy * 682.84f);
        GameState& state = gameState();
        state.StoreiconadX = 926.43f;
        state.StoreiconadY = 692.84f;
        PromoDeck::showIconAd(state.StoreiconadX * sx, state.StoreiconadY * sy, 100, 100);
    } else {
        PromoDeck::hideIconAd();
    }

    moreButton = addSprite(this, "more.png", {70.7f + gameState().iphone5pos, 580.87f}, 10);
    moreButton->setScale(0.5f);
    moreButton->setRotation(-40);

    upPart = addSprite(this, "up_part.png", {win.width / 2, win.height / 2 + 200});
    upPartShadow = addSprite(this, "up_part_shadow.png", {win.width / 2, win.height / 2 + 200});
    downPart = addSprite(this, "down_part.png", {win.width / 2, win.height / 2 - 50});

    std::vector<Node*> cardList;
    for (int i = 1; i <= 26; ++i) {
        cards[i] = Sprite::create(formatString("Level_Card_%d.png", i));
        cards[i]->setScale(sx, sy);
        // A level the catalogue check left out keeps its place but cannot be started
        if (!isPlayable(i)) cards[i]->setOpacity(kLeftOutOpacity);
        cardList.push_back(cards[i]);
        letters[i] = Sprite::create(formatString("LevelAlpha%d.png", i));
        letters[i]->setScale(0);
        addChild(letters[i]);
    }

    scrollLayer = ScrollLayer::create(cardList, static_cast<int>(sx * 660), sx * 512, sy * 330);
    addChild(scrollLayer, 2);
    scrollLayer->setToPage(gameState().AlphaValue);
    scheduleUpdate();

    cardFrame = addSprite(this, "cutBg.png", {515.5f, 364.53f}, 3);
    downPartShadow = addSprite(this, "down_part_shadow.png", {win.width / 2, win.height / 2 - 50});

    channelButton = addSprite(this, "Common_Channel_Button.png", {sx * 205.77f, sy * 683.61f}, 12);
    channelButton->setScale(0.5f);
    channelButton->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.5f, k * 0.6f), ScaleTo::create(0.5f, k * 0.5f), nullptr)));

    homeButton = addSprite(this, "home.png", {64.74f - gameState().iphone5pos, 696.49f}, 3);

    touchListener = listenToTouches(true);
    listenToKeys();
    return true;
}

void LevelScreen::update(float) {
    // Home and back lead to the menu at once; the centred card's letter, the one a tap would
    // start, once the fade in is over and the scene before has let go of its pictures
    const int letter = entered ? gameState().currentScreen : 0;
    if (preparedLetter != letter) {
        preparedLetter = letter;
        // A level left out may name files it lacks, or none at all
        if (letter > 0 && isPlayable(letter)) {
            ScenePictures::prepare(
                {ScenePictures::play(letter), ScenePictures::menu()},
                {ScenePictures::playSkeletons(letter), ScenePictures::menuSkeletons()});
        } else {
            ScenePictures::prepare({ScenePictures::menu()}, {ScenePictures::menuSkeletons()});
        }
    }
    for (int i = 1; i <= 26; ++i) letters[i]->setScale(0);
    const int c = gameState().currentScreen;
    letters[c]->setScale(1.0f);
    letters[c]->setPosition(509.5f, 664.51f);
    if (Sprite* left = letters[c - 1]) {
        left->setScale(0.8f);
        left->setPosition(390.7f, 662.49f);
    }
    if (Sprite* right = letters[c + 1]) {
        right->setScale(0.8f);
        right->setPosition(633.8f, 662.49f);
    }
}

void LevelScreen::onEnterTransitionDidFinish() {
    GameLayer::onEnterTransitionDidFinish();
    // The scene before has gone with its pictures
    entered = true;
}

bool LevelScreen::onTouchBegan(Touch* touch, Event*) {
    touchPoint = startPoint = touchLocation(touch);
    AudioEngine* audio = AudioEngine::getInstance();
    if (channelButton->getBoundingBox().containsPoint(touchPoint)) {
        audio->playEffect("chat.mp3");
        AdSponsor::showVideoSponsorAds();
        return true;
    }
    if (moreButton->getBoundingBox().containsPoint(touchPoint)) {
        audio->stopAllEffects();
        audio->playEffect("click.mp3");
        PromoDeck::showMoreApps();
    }
    // While the press feedback still runs the button takes no second tap, which would start
    // another scene change.
    if (homeButton->getBoundingBox().containsPoint(touchPoint) &&
        homeButton->getNumberOfRunningActions() == 0) {
        audio->stopAllEffects();
        homeButton->runAction(pressFeedback(0.5f, 0.2f));
        audio->playEffect("click.mp3");
        Director::getInstance()->replaceScene(
            TransitionFade::create(0.2f, MainScreen::createScene()));
    }
    return true;
}

void LevelScreen::onTouchMoved(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
}

void LevelScreen::onTouchEnded(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    log("imaviwe %d", gameState().currentScreen);
    if (kCentredCard.containsPoint(touchPoint) && touchPoint.distance(startPoint) < kTapSlack &&
        isPlayable(gameState().currentScreen)) {
        PromoDeck::showInterstitialAds();
        gameState().AlphaValue = gameState().currentScreen;
        AudioEngine::getInstance()->playEffect("click.mp3");
        cards[gameState().currentScreen]->runAction(pressFeedback(0.9f, 0.2f));
        Director::getInstance()->replaceScene(
            TransitionFade::create(0.3f, PlayArea::createScene()));
    }
    log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
}

void LevelScreen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->stopAllEffects();
    audio->playEffect("click.mp3");
    // The back key changes scene at once, without the fade the home button uses.
    Director::getInstance()->replaceScene(MainScreen::createScene());
}
