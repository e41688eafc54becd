#include "game/LoadingScreen_Complete.h"

#include "bridge/AdSponsor.h"
#include "bridge/PromoDeck.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "game/Globals.h"
#include "game/PlayArea.h"
#include "game/ScenePictures.h"
#include "game/SurroundBackground.h"

using namespace engine;

namespace {
// Below this banner height the icon ad has no room beside it
constexpr int kIconAdMinBannerHeight = 20;
// The rating request waits until the bar is past half way
constexpr float kRatePromptPercent = 50;
}  // namespace

Scene* LoadingScreen_Complete::createScene() {
    return sceneWithScreen<LoadingScreen_Complete>();
}

bool LoadingScreen_Complete::init() {
    if (!Layer::init()) return false;
    PromoDeck::hideRectangleBanner();
    PromoDeck::hideBannerAds();
    PromoDeck::removePromoDeckRewardListener();
    PromoDeck::showInterstitialAds();
    ratePromptShown = false;

    const float sx = designScaleX(), sy = designScaleY(), k = designScaleMean();

    videoSponsorButton = addSprite(this, "YoutubeButton.png", {105 * sx, 260 * sy}, 12);
    videoSponsorButton->setScale(k * 0.6f);
    videoSponsorButton->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.5f, k * 0.6f), ScaleTo::create(0.5f, k * 0.5f), nullptr)));

    background = addSurroundBackground(this, "level_screen_bg", {512 * sx, 384 * sy});
    background->setScale(sx, sy);

    moreButton = addSprite(this, "more.png", {77 * sx, 68 * sy});
    moreButton->setScale(0.5f * sx, 0.5f * sy);
    moreButton->setRotation(-40);
    moreButton->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.5f, k * 0.4f), ScaleTo::create(0.5f, k * 0.5f), nullptr)));

    adIcon = addSprite(this, "ad-icon_quillberry.png", {20000, 2000000}, 50);
    adIcon->setScale(sx, sy);
    adIcon->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1.0f), nullptr)));
    if (PromoDeck::isIconADLoaded() && bannerHeightForLayout() > kIconAdMinBannerHeight) {
        adIcon->setPosition(1024 * sx - 90, 100 * sy);
        GameState& state = gameState();
        state.StoreiconadX = 934;
        state.StoreiconadY = 110;
        PromoDeck::showIconAd(state.StoreiconadX * sx, state.StoreiconadY * sy, 100, 100);
    } else {
        PromoDeck::hideIconAd();
        adIcon->setVisible(false);
    }

    // Slides in from the left
    barFrame = addSprite(this, "Loding_Screen_Progress_2.png", {-500 * sx, 170 * sy + 30});
    barFrame->setScale(sx, sy);
    barFrame->runAction(Sequence::create(
        DelayTime::create(0.5f),
        EaseElasticInOut::create(MoveTo::create(0.2f, {512 * sx, 170 * sy + 30}), 0.3f), nullptr));

    // Fills from the frame's left edge
    progressBar = ProgressBar::create(Sprite::create("Loding_Screen_Progress_1.png"));
    progressBar->setType(ProgressBar::Type::Bar);
    progressBar->setMidpoint({0, 1});
    progressBar->setBarChangeRate({1, 0});
    progressBar->setPercentage(0);
    const Size frame = barFrame->getContentSize();
    progressBar->setPosition(frame.width / 2, frame.height / 2);
    progressBar->setScale(sx, sy);
    barFrame->addChild(progressBar);

    percentLabel = Label::createWithTTF("0", "arial.ttf", 37);
    percentLabel->setPosition(512 * sx + 130, 124 * sy + 20);
    percentLabel->setTextColor({255, 255, 255, 255});
    percentLabel->enableBold();
    percentLabel->enableShadow({0, 0, 0, 255}, Size(2, -2), 0);
    percentLabel->enableItalics();
    percentLabel->setVisible(false);
    addChild(percentLabel);

    loadingSprite = addSprite(this, "loading_01.png", {512 * sx - 100, 124 * sy + 20});
    loadingSprite->setScale(sx, sy);
    loadingSprite->setVisible(false);
    loadingSprite->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), nullptr));
    loadingAnimation = Animation::create();
    for (int i = 2; i <= 4; ++i)
        loadingAnimation->addSpriteFrameWithFile(formatString("loading_%02d.png", i));
    loadingAnimation->setDelayPerUnit(0.3f);
    loadingAnimate = RepeatForever::create(Animate::create(loadingAnimation));
    loadingSprite->runAction(loadingAnimate);

    // The bar takes ten seconds; the next letter is ready long before
    ScenePictures::prepare({ScenePictures::play(gameState().AlphaValue)},
                           {ScenePictures::playSkeletons(gameState().AlphaValue)});
    listenToTouches(true);
    scheduleOnce(ENGINE_SCHEDULE_SELECTOR(LoadingScreen_Complete::progressbar_fill_start), 0.7f);
    return true;
}

void LoadingScreen_Complete::progressbar_fill_start(float) {
    percentLabel->setVisible(true);
    // One percent per tick makes 100 ticks, about ten seconds, to fill the bar. The tick after
    // that leaves the scene.
    schedule(ENGINE_SCHEDULE_SELECTOR(LoadingScreen_Complete::progress_done), 0.1f);
}

void LoadingScreen_Complete::progress_done(float) {
    const float percent = progressBar->getPercentage();
    if (percent > kRatePromptPercent && gameState().RateUsManage && !ratePromptShown) {
        ratePromptShown = true;
        AdSponsor::RateGame();
    }
    if (percent < 100) {
        progressBar->setPercentage(percent + 1);
        loadingSprite->setVisible(true);
        percentLabel->setString(formatString("%3.0f%%", percent + 1));
        return;
    }

    loadingSprite->setVisible(false);
    unschedule(ENGINE_SCHEDULE_SELECTOR(LoadingScreen_Complete::progress_done));
    PromoDeck::hideRectangleBanner();
    PromoDeck::hideIconAd();
    PromoDeck::showBannerAdsTop();
    Director::getInstance()->replaceScene(PlayArea::createScene());
}

bool LoadingScreen_Complete::onTouchBegan(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    AudioEngine* audio = AudioEngine::getInstance();
    if (videoSponsorButton->getBoundingBox().containsPoint(touchPoint)) {
        audio->playEffect("click.mp3");
        AdSponsor::showVideoSponsorAds();
    } else if (moreButton->getBoundingBox().containsPoint(touchPoint)) {
        PromoDeck::showMoreApps();
        audio->playEffect("click.mp3");
    }
    return true;
}

void LoadingScreen_Complete::onTouchMoved(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
}

// No button acts on release here; this only keeps touchPoint current.
void LoadingScreen_Complete::onTouchEnded(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
}
