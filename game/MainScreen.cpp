#include "game/MainScreen.h"

#include "bridge/AdSponsor.h"
#include "bridge/PromoDeck.h"
#include "bridge/firebase/Analytics.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/Globals.h"
#include "game/LevelScreen.h"
#include "game/ScenePictures.h"
#include "game/SoundSwitches.h"
#include "game/SurroundBackground.h"

using namespace engine;

namespace {
// The largest 32-bit unsigned value. At 1.8 seconds a round it lasts about 245 years, so the
// repeats outlive the scene.
constexpr unsigned kRepeatAlways = 4294967295u;
}  // namespace

Scene* MainScreen::createScene() {
    return sceneWithScreen<MainScreen>();
}

bool MainScreen::init() {
    if (!Layer::init()) return false;
    firebase::analytics::SetCurrentScreen("Mainscreen", "Mainscreen");
    firebase::analytics::LogEvent("Mainscreen");
    GameState& state = gameState();
    state.AlphaValue = 1;

    const Size win = Director::getInstance()->getWinSize();
    const float sx = designScaleX(), sy = designScaleY(), k = designScaleMean();

    mainBg = addSurroundBackground(this, "main_screen_bg", {win.width / 2, win.height / 2});
    mainBg->setScale(sx, sy);

    title = addSprite(this, "title.png", {531.97f, 560.21f});
    title->runAction(Sequence::create(
        DelayTime::create(0.2f), MoveTo::create(0.8f, {win.width / 2, 560.21f}),
        Spawn::create(JumpBy::create(0.3f, {0, 0}, 20, 1), ScaleTo::create(0.3f, sx, sy), nullptr),
        nullptr));
    title->runAction(Repeat::create(
        Sequence::create(ScaleTo::create(0.9f, 0.8f), ScaleTo::create(0.9f, 1.0f), nullptr),
        kRepeatAlways));
    title->runAction(Repeat::create(JumpBy::create(1.8f, {0, 0}, 20, 2), kRepeatAlways));

    soundButton = addSprite(this, "sound_on.png", {263.91f, 162.37f});
    musicButton = addSprite(this, "music_on.png", {771.08f, 162.37f});
    playButton = addSprite(this, "play.png", {512.5f, 226.26f});
    moreButton = addSprite(this, "more.png", {90.7f + state.iphone5pos, 100.87f});
    moreButton->setScale(0.5f);
    moreButton->setRotation(-40);

    channelButton = addSprite(this, "Common_Channel_Button.png", {sx * 653.69f, sy * 84.39f}, 12);
    channelButton->setScale(0.5f);
    channelButton->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.5f, k * 0.6f), ScaleTo::create(0.5f, k * 0.5f), nullptr)));

    charA = SkeletonNode::createWithJsonFile("A.json", "A.atlas", 1.0f);
    charA->setPosition(38, 320);
    addChild(charA, 0);
    charA->setAnimation(0, "Tap", true);
    charA->runAction(Repeat::create(
        Sequence::create(MoveBy::create(1.0f, {150, 0}), MoveBy::create(1.0f, {-150, 0}), nullptr),
        kRepeatAlways));

    charF = SkeletonNode::createWithJsonFile("F.json", "F.atlas", 1.0f);
    charF->setPosition(950, 320);
    addChild(charF, 0);
    for (int i = 1; i <= 500; ++i) charF->addAnimation(0, i % 3 == 0 ? "Jump" : "Tap", false, 0);

    charH = SkeletonNode::createWithJsonFile("H.json", "H.atlas", 1.0f);
    charH->setPosition(810, 960);
    charH->setScale(1, -1);
    addChild(charH, 0);
    charH->setAnimation(0, "Jump", true);

    log(state.isSoundOnOff ? "sound off" : "sound on");
    soundButton->setTexture(state.isSoundOnOff ? "sound_off.png" : "sound_on.png");
    musicButton->setTexture(state.isMusicOnOff ? "music_off.png" : "music_on.png");
    applySoundSwitches();
    AudioEngine::getInstance()->playEffect("TitalSound.mp3");

    if (PromoDeck::isIconADLoaded()) {
        adIcon = addSprite(this, "ad-icon_quillberry.png", {sx * 90, sy * 660}, 10);
        adIcon->setScale(k);
        adIcon->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, k), ScaleTo::create(0.5f, k * 0.9f), nullptr)));
        state.StoreiconadX = 90;
        state.StoreiconadY = 670;
        PromoDeck::showIconAd(state.StoreiconadX * sx, state.StoreiconadY * sy, 100, 100);
    } else {
        PromoDeck::hideIconAd();
    }

    ScenePictures::prepare({ScenePictures::selection()});
    touchListener = listenToTouches(true);
    listenToKeys();
    return true;
}

bool MainScreen::onTouchBegan(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    if (channelButton->getBoundingBox().containsPoint(touchPoint)) {
        AudioEngine::getInstance()->playEffect("chat.mp3");
        AdSponsor::showVideoSponsorAds();
    }
    return true;
}

void MainScreen::onTouchMoved(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
}

void MainScreen::onTouchEnded(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    AudioEngine* audio = AudioEngine::getInstance();

    if (playButton->getBoundingBox().containsPoint(touchPoint)) {
        audio->stopAllEffects();
        audio->playEffect("click.mp3");
        playButton->setSkewX(0);
        playButton->setSkewY(0);
        playButton->stopAllActions();
        playButton->runAction(pressFeedback(0.9f, 0.1f));
        scheduleOnce(ENGINE_SCHEDULE_SELECTOR(MainScreen::go_next), 0.3f);
    } else if (moreButton->getBoundingBox().containsPoint(touchPoint)) {
        audio->stopAllEffects();
        audio->playEffect("click.mp3");
        PromoDeck::showMoreApps();
    } else if (title->getBoundingBox().containsPoint(touchPoint) && title->getOpacity() == 255) {
        // 254 marks the title busy for three seconds
        title->setOpacity(254);
        audio->stopAllEffects();
        audio->playEffect("TitalSound.mp3");
        title->runAction(pressFeedback(0.8f, 0.5f));
        scheduleOnce(ENGINE_SCHEDULE_SELECTOR(MainScreen::tital_action), 3.0f);
    } else if (soundButton->getBoundingBox().containsPoint(touchPoint) &&
               soundButton->getNumberOfRunningActions() == 0) {
        audio->stopAllEffects();
        const unsigned click = audio->playEffect("click.mp3");
        soundButton->runAction(pressFeedback(0.8f, 0.2f));
        soundButton->setTexture(flipSoundSwitch(click) ? "sound_off.png" : "sound_on.png");
    } else if (musicButton->getBoundingBox().containsPoint(touchPoint) &&
               musicButton->getNumberOfRunningActions() == 0) {
        audio->playEffect("click.mp3");
        musicButton->runAction(pressFeedback(0.8f, 0.2f));
        musicButton->setTexture(flipMusicSwitch() ? "music_off.png" : "music_on.png");
    }
}

void MainScreen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    AudioEngine::getInstance()->playEffect("click.mp3");
    // The menu is the top screen, so back ends the program here, while in the selection it leads
    // to the menu.
    Director::getInstance()->end();
}

void MainScreen::go_next(float) {
    Director::getInstance()->replaceScene(LevelScreen::createScene());
}

void MainScreen::tital_action(float) {
    // 255 is the value onTouchEnded tests for, so from now on the title takes taps again.
    title->setOpacity(255);
}
