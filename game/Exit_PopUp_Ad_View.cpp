#include "game/Exit_PopUp_Ad_View.h"

#include "bridge/PromoDeck.h"
#include "bridge/firebase/Analytics.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "game/Globals.h"
#include "game/LevelScreen.h"
#include "game/ScenePictures.h"

using namespace engine;

namespace {
// Above everything the openers draw, so nothing beneath takes a tap inside the blocker
constexpr float kOverlayGlobalZ = 2000;
// Where the parts go when the overlay is dismissed
const Vec2 kOutOfSight(10000, 10000);

Button* addButton(Node* parent, const char* file, Vec2 position) {
    Button* button = Button::create(file, file);
    button->setPosition(position);
    button->setGlobalZOrder(kOverlayGlobalZ);
    parent->addChild(button);
    return button;
}
}  // namespace

Exit_PopUp_Ad_View* Exit_PopUp_Ad_View::create() {
    return engine::create<Exit_PopUp_Ad_View>();
}

Exit_PopUp_Ad_View* Exit_PopUp_Ad_View::openOver(Node* opener) {
    // A touch held when the popup opens (a finger down as the back key goes) is over: its lift
    // must not press what lies under the popup
    Director::getInstance()->getEventDispatcher()->cancelActiveTouch();
    PromoDeck::hideIconAd();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->pauseAllEffects();
    Director::getInstance()->pause();
    audio->pauseBackgroundMusic();
    audio->playEffect("tap.mp3");
    Exit_PopUp_Ad_View* overlay = create();
    // Yes leads to the selection
    ScenePictures::prepare({ScenePictures::selection()});
    if (overlay) opener->addChild(overlay, kOverlayZ);
    return overlay;
}

bool Exit_PopUp_Ad_View::init() {
    if (!Layer::init()) return false;

    windowSize = Director::getInstance()->getWinSize();
    const float w = windowSize.width, h = windowSize.height;
    panelScale = {w / 768, h / 1024};
    const float k = designScaleMean();

    gameState().open_check = 1;
    PromoDeck::hideIconAd();
    PromoDeck::hideBannerAds();
    PromoDeck::showRectangleBanner(rectangleBannerPostion::Center);

    blocker = addButton(this, "Transparent_Bgvideonew.png", {w / 2, h / 2});
    blocker->setScaleX(1.1f);

    panel = Sprite::create("exit-popup_exitpopup.png");
    panel->setPosition(w * 512 / 1024, h * 125 / 768);
    panel->setScale(panelScale.x, panelScale.y);
    panel->setGlobalZOrder(kOverlayGlobalZ);
    addChild(panel);

    yesButton = addButton(this, "yesQuillberry.png", {w * 850 / 1024, h * 250 / 768});
    noButton = addButton(this, "noQuillberry.png", {w * 850 / 1024, h * 400 / 768});
    moreGamesButton = addButton(this, "moregamesQuillberry.png", {w * 850 / 1024, h * 550 / 768});
    for (Button* button : {yesButton, noButton, moreGamesButton}) button->setScale(1.2f * k);

    using namespace std::placeholders;
    blocker->addTouchEventListener(std::bind(&Exit_PopUp_Ad_View::touchEvent, this, _1, _2));
    yesButton->addTouchEventListener(std::bind(&Exit_PopUp_Ad_View::Yes_touchEvent, this, _1, _2));
    noButton->addTouchEventListener(std::bind(&Exit_PopUp_Ad_View::No_touchEvent, this, _1, _2));
    moreGamesButton->addTouchEventListener(
        std::bind(&Exit_PopUp_Ad_View::More_touchEvent, this, _1, _2));

    // Not swallowing: the overlay only watches the touch point
    listenToTouches(false);
    return true;
}

bool Exit_PopUp_Ad_View::onTouchBegan(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    return true;
}

void Exit_PopUp_Ad_View::onTouchMoved(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
}

void Exit_PopUp_Ad_View::onTouchEnded(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
}

void Exit_PopUp_Ad_View::openOverWithClick(Node* opener) {
    AudioEngine* audio = AudioEngine::getInstance();
    // The cut comes before the popup's tap, so the tap is heard
    audio->stopAllEffects();
    if (gameState().open_check == 0) openOver(opener);
    audio->playEffect("click.mp3");
}

void Exit_PopUp_Ad_View::Yes_touchEvent(Ref*, Button::TouchEventType type) {
    if (type != Button::TouchEventType::Began) return;

    gameState().open_check = 0;
    AudioEngine* audio = AudioEngine::getInstance();
    // Every effect is cut before the two sounds of the way out, so both are heard
    audio->stopAllEffects();
    Director::getInstance()->resume();
    firebase::analytics::LogEvent(gameState().ExitName.c_str());
    PromoDeck::hideBannerAds();
    PromoDeck::hideRectangleBanner();
    PromoDeck::showInterstitialAds();
    audio->resumeAllEffects();
    audio->resumeBackgroundMusic();
    audio->playEffect("toolPickUp.mp3");
    audio->playEffect("tap_sound.mp3");
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, LevelScreen::createScene()));
}

void Exit_PopUp_Ad_View::No_touchEvent(Ref*, Button::TouchEventType type) {
    if (type != Button::TouchEventType::Began) return;

    gameState().open_check = 0;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->stopAllEffects();
    audio->resumeAllEffects();
    audio->resumeBackgroundMusic();
    Director::getInstance()->resume();
    PromoDeck::showBannerAdsTop();
    PromoDeck::hideRectangleBanner();

    // The overlay stays with its opener until that scene ends; a new opening makes a new one
    Node* parts[] = {blocker, yesButton, noButton, moreGamesButton, panel};
    for (Node* part : parts) part->setPosition(kOutOfSight);
}

void Exit_PopUp_Ad_View::More_touchEvent(Ref*, Button::TouchEventType type) {
    if (type == Button::TouchEventType::Began) PromoDeck::showMoreApps();
}

void Exit_PopUp_Ad_View::touchEvent(Ref*, Button::TouchEventType) {}
