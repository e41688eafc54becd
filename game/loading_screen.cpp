#include "game/loading_screen.h"

#include "bridge/PromoDeck.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "game/Globals.h"
#include "game/MainScreen.h"
#include "game/ScenePictures.h"
#include "game/SurroundBackground.h"

using namespace engine;

Scene* loading_screen::createScene() {
    return sceneWithScreen<loading_screen>();
}

bool loading_screen::init() {
    if (!Layer::init()) return false;
    PromoDeck::hideRectangleBanner();

    const float sx = designScaleX(), sy = designScaleY(), k = designScaleMean();

    loadingBg = SurroundBackground::create("Loding_Screen_Landscape_Bg");
    loadingBg->setPosition(sx * 512, sy * 384);
    loadingBg->setScale(sx, sy);
    addChild(loadingBg, 0);

    title = Sprite::create("Loding_Screen_Title.png");
    title->setPosition(sx * 493.070435f, sy * 480.000366f);
    title->setScale(k);
    addChild(title, 0);

    moreButton = Sprite::create("loading_button_more_games_.png");
    moreButton->setPosition(sx * 74, sy * 70 + 100000000);
    moreButton->setScale(sx * 0.8f, sy * 0.8f);
    addChild(moreButton, 0);
    moreButton->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.5f, k * 0.7f), ScaleTo::create(0.5f, k * 0.8f), nullptr)));

    barBg = Sprite::create("Loding_Screen_Progress_2.png");
    barBg->setPosition(sx * 512, sy * 236);
    barBg->setScale(sx, sy);
    addChild(barBg, 0);

    loadingBar = ProgressBar::create(Sprite::create("Loding_Screen_Progress_1.png"));
    loadingBar->setType(ProgressBar::Type::Bar);
    loadingBar->setAnchorPoint({0, 1});
    loadingBar->setMidpoint({0, 1});
    loadingBar->setBarChangeRate({1, 0});
    loadingBar->setPercentage(0);
    loadingBar->setPosition(sx * 264.112579f, sy * 266.400269f);
    loadingBar->setScale(sx, sy);
    addChild(loadingBar, 0);

    percentLabel = Label::createWithTTF("0%", "GROBOLD.ttf", 50, Size(0, 0), TextHAlignment::Left,
                                        TextVAlignment::Top);
    percentLabel->setTextColor({255, 255, 255, 255});
    percentLabel->setPosition(sx * 512, sy * 295.200256f);
    percentLabel->setVisible(false);
    addChild(percentLabel, 0);

    playButton = Sprite::create("loading_play_btn.png");
    playButton->setPosition(sx * 501.183105f, sy * -360);
    playButton->setScale(k);
    // Parked below the frame for good: a tall window would show its top at its bottom edge
    playButton->setVisible(false);
    addChild(playButton, 0);

    loadingAnim = Sprite::create("Loading_1.png");
    loadingAnim->setPosition(sx * 549.859131f, sy * 154.800201f);
    loadingAnim->setScale(sx, sy);
    loadingAnim->setVisible(false);
    addChild(loadingAnim, 0);
    Animation* frames = Animation::create();
    for (int i = 1; i <= 4; ++i) frames->addSpriteFrameWithFile(formatString("Loading_%d.png", i));
    frames->setDelayPerUnit(0.2f);
    loadingAnim->runAction(RepeatForever::create(Animate::create(frames)));

    // The flip ends at 2.5 s; the bar starts 0.1 s later
    title->runAction(Sequence::create(
        DelayTime::create(1.0f), ScaleTo::create(0.5f, sx, sy), ScaleTo::create(0.5f, 0, sy),
        ScaleTo::create(0.5f, sx, sy), CallFunc::create([this] {
            percentLabel->setVisible(true);
            loadingAnim->setVisible(true);
            scheduleOnce(ENGINE_SCHEDULE_SELECTOR(loading_screen::progressbar_fill_start), 0.1f);
        }),
        nullptr));

    listenToTouches(true);
    return true;
}

// Without an ad the bar needs 100 steps of 0.6 s, about a minute. If the first poll at 1 s finds
// one, a single step has passed and the other 99 take 0.05 s each, so the bar is full after about
// 6 s.
void loading_screen::progressbar_fill_start(float) {
    ScenePictures::prepare({ScenePictures::menu()}, {ScenePictures::menuSkeletons()});
    schedule(ENGINE_SCHEDULE_SELECTOR(loading_screen::progress_done), 0.6f);
    schedule(ENGINE_SCHEDULE_SELECTOR(loading_screen::AdLoad), 1.0f);
}

void loading_screen::progress_done(float) {
    ++count;
    loadingBar->setPercentage(float(count));
    percentLabel->setString(formatString("%3.0f%%", loadingBar->getPercentage()));
    if (count < 100) return;

    unschedule(ENGINE_SCHEDULE_SELECTOR(loading_screen::AdLoad));
    unschedule(ENGINE_SCHEDULE_SELECTOR(loading_screen::progress_done));
    percentLabel->setVisible(false);
    loadingAnim->setVisible(false);

    UserDefault* settings = UserDefault::getInstance();
    if (settings->getBoolForKey(kFirstTimeRateUsKey, false))
        gameState().RateUsManage = true;
    else
        settings->setBoolForKey(kFirstTimeRateUsKey, true);
    Director::getInstance()->replaceScene(MainScreen::createScene());
}

// Runs once a second until an ad is ready, then removes itself. The slow timer is taken off before
// the quick one is set, and count is kept, so the bar goes on from where it stood.
void loading_screen::AdLoad(float) {
    if (!PromoDeck::isInterstitalADLoaded()) return;
    unschedule(ENGINE_SCHEDULE_SELECTOR(loading_screen::AdLoad));
    unschedule(ENGINE_SCHEDULE_SELECTOR(loading_screen::progress_done));
    schedule(ENGINE_SCHEDULE_SELECTOR(loading_screen::progress_done), 0.05f);
}

bool loading_screen::onTouchBegan(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    AudioEngine* audio = AudioEngine::getInstance();
    // This way out skips progress_done, so the first-time key is neither read nor written here.
    if (playButton->getBoundingBox().containsPoint(touchPoint)) {
        PromoDeck::ShowOverlayAD();
        audio->playEffect("button_sound.mp3");
        Director::getInstance()->replaceScene(MainScreen::createScene());
    } else if (moreButton->getBoundingBox().containsPoint(touchPoint)) {
        // Silencing comes first, or it would cut the click that follows.
        audio->stopAllEffects();
        audio->playEffect("button_sound.mp3");
        moreButton->runAction(
            Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f), nullptr));
        PromoDeck::showMoreApps();
    }
    // Claiming the touch lets its later moves and its end reach the two handlers below.
    return true;
}

void loading_screen::onTouchMoved(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
}

void loading_screen::onTouchEnded(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
}
