#include "game/PlayArea.h"

#include "bridge/PromoDeck.h"
#include "bridge/firebase/Analytics.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/Globals.h"
#include "game/PlayAreaCatalogue.h"
#include "game/ScenePictures.h"
#include "game/Setting_panel.h"
#include "game/SoundAction.h"
#include "game/SurroundBackground.h"

using namespace engine;

namespace {
constexpr int kSettingPanelZ = 100000;
constexpr float kTimeTick = 5;
}  // namespace

Scene* PlayArea::createScene() {
    return sceneWithScreen<PlayArea>();
}

bool PlayArea::init() {
    if (!Layer::init()) return false;
    viewScale(this);
    PromoDeck::showBannerAdsTop();

    const int n = gameState().AlphaValue;
    firebase::analytics::SetCurrentScreen("Alphabet", "Alphabet");
    firebase::analytics::LogEvent(formatString("AlphabetStart%d", n).c_str());
    gameState().PrevName = formatString("AlphabetPrev%d", n);
    gameState().NextName = formatString("AlphabetNext%d", n);
    gameState().ExitName = formatString("AlphabetExit%d", n);

    settingPanel_ = Setting_panel::create();
    addChild(settingPanel_, kSettingPanelZ);
    gameState().CountTime = 1;

    const Size win = Director::getInstance()->getWinSize();
    const float sx = designScaleX(), sy = designScaleY();
    const Vec2 centre(win.width / 2, win.height / 2);

    playBg_ = addSurroundBackground(this, "play_area_bg", centre);
    playBg_->setScale(sx, sy);
    playBg2_ = addSurroundBackground(this, "play_area_bg", centre);
    playBg2_->setScale(sx, sy);

    placeIconAd();

    moreButton_ = Sprite::create("more.png");
    moreButton_->setScale(0.4f);
    moreButton_->setRotation(-40);
    moreButton_->setPosition(2000 * sx, 2000 * sy);
    addChild(moreButton_);

    character_.build(this, n, centre);
    // The word object waits inside the egg, between its halves
    const Vec2 eggPoint(win.width / 2, win.height / 2 + 70);
    egg_.addBottom(this, eggPoint);
    finale_.addObject(this, n);
    egg_.addTopAndWrapper(this, eggPoint);
    jigsaw_.build(this, n, settingPanel_->settingsButton);
    letters_.build(this, playBg2_, n);

    stepsTotal_ = letters_.count() + jigsaw_.count();
    log("final total %d", stepsTotal_);
    schedule(ENGINE_SCHEDULE_SELECTOR(PlayArea::TimeCount), kTimeTick);

    touchListener_ = listenToTouches(true);
    listenToKeys();
    return true;
}

void PlayArea::onEnterTransitionDidFinish() {
    GameLayer::onEnterTransitionDidFinish();
    // Once the scene before has gone with its pictures: what is still to come here (the egg
    // cracking, the coloured letter), then the stars
    ScenePictures::prepare({ScenePictures::play(gameState().AlphaValue), ScenePictures::popup(),
                            ScenePictures::exitPopup()},
                           {ScenePictures::playSkeletons(gameState().AlphaValue)});
}

void PlayArea::placeIconAd() {
    const float sx = designScaleX(), sy = designScaleY(), k = designScaleMean();
    adIcon_ = addSprite(this, "ad-icon_quillberry.png", {-2000 * sx, -2000 * sy}, 10);
    adIcon_->setScale(k);
    adIcon_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, k), ScaleTo::create(0.5f, k * 0.9f), nullptr)));
    if (PromoDeck::isIconADLoaded() && bannerHeightForLayout() >= 21) {
        adIcon_->setPosition(-2000 * sx, -2000 * sy);
        gameState().StoreiconadX = -2000;
        gameState().StoreiconadY = -1989;
        const float banner = static_cast<float>(bannerHeightForLayout());
        PromoDeck::showIconAd(
            gameState().StoreiconadX * sx,
            sy * (gameState().StoreiconadY -
                  gameState().StoreiconadY * banner / gameState().Device_Resosultion_Height),
            100, 100);
    } else {
        PromoDeck::hideIconAd();
    }
}

void PlayArea::hatch() {
    finale_.hideObject();
    character_.hideOutline();
    for (int k = 1; k <= jigsaw_.count(); ++k) {
        jigsaw_.flyOut(k);
        // A swipe for each piece that flies
        playBg2_->runAction(Sequence::create(DelayTime::create(0.5f),
                                             SoundAction::create("swipeup.mp3", 0.89), nullptr));
    }
    letters_.show();
    letters_.startWalking();
}

void PlayArea::completeStep() {
    ++stepsDone_;
    // The read-out's first letter comes while the last placed letter still says its own sound;
    // the two voices overlapping is the level's own timing and is kept
    if (stepsDone_ == stepsTotal_)
        scheduleOnce(ENGINE_SCHEDULE_SELECTOR(PlayArea::SoundRUnaction), 0.5f);
}

void PlayArea::hideSlote(int letter, int index) {
    letters_.fadeFace(letter, index);
}

void PlayArea::SetOrder(int index) {
    jigsaw_.putUnder(index);
}

void PlayArea::objectRunnig(int index) {
    letters_.walkAgain(index);
}

void PlayArea::playSound() {
    letters_.chatter();
}

void PlayArea::StopPlaySound(float) {
    letters_.quiet();
}

void PlayArea::SoundRUnaction(float) {
    finale_.readOut(this, letters_);
}

void PlayArea::finalObjectAnim() {
    finale_.begin(this, jigsaw_, letters_);
}

void PlayArea::Gotopopup(float) {
    finale_.goToPopup();
}

void PlayArea::TimeCount(float) {
    ++gameState().CountTime;
    log("count time %d", gameState().CountTime);
}

void PlayArea::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) Exit_PopUp_Ad_View::openOverWithClick(this);
}

void PlayArea::setTouchOn() {
    touchListener_->setEnabled(true);
}

void PlayArea::setTouchOff() {
    touchListener_->setEnabled(false);
}
