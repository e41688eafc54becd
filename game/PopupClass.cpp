#include "game/PopupClass.h"

#include "bridge/PromoDeck.h"
#include "bridge/firebase/Analytics.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Sprite.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/Globals.h"
#include "game/LetterCatalogueCheck.h"
#include "game/LoadingScreen_Complete.h"
#include "game/PlayArea.h"
#include "game/ScenePictures.h"
#include "game/SoundAction.h"
#include "game/SurroundBackground.h"

using namespace engine;

namespace {
// The largest 32-bit unsigned value. At 1.5 s or more a round, the bobbing does not run out in
// practice.
constexpr unsigned kRepeatAlways = 4294967295u;
const Vec2 kStarPositions[3] = {{363.75f, 418.94f}, {512.02f, 437.41f}, {657.26f, 418.94f}};

// How a star comes in: after its delay it appears at once and settles from 1.6 to 1.0
struct StarReveal {
    // Both delay and soundAt count from the moment awardStars runs, not from each other. The sound
    // falls 0.1 s after its star appears: 0.6 against 0.5 for the first.
    float delay, scaleTime, soundAt;
};
constexpr StarReveal kReveals[3] = {{0.5f, 0.4f, 0.6f}, {1.0f, 0.5f, 1.1f}, {1.5f, 0.6f, 1.6f}};

// Fewer stars the longer the level took, in 5-second ticks
int starsFor(int ticks) {
    // The higher limit must be tested first. 19 ticks give three stars, 20 to 29 give two, and 30,
    // which is 150 seconds, gives one; there is no result without a star.
    if (ticks >= 30) return 1;
    if (ticks >= 20) return 2;
    return 3;
}

// Up and down, then a rest of its own so the animals do not bob together
void bob(Sprite* animal) {
    // Drawn once for each animal, between 0.5 and 0.7 s, so its rounds last 1.5 to 1.7 s and the
    // animals drift apart.
    const float rest = 0.5f + 0.2f * float(Random::instance().next() / 4294967295.0);
    animal->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.5f, {0, 10}), MoveBy::create(0.5f, {0, -10}),
                         DelayTime::create(rest), nullptr),
        kRepeatAlways));
}
}  // namespace

Scene* PopupClass::createScene() {
    return sceneWithScreen<PopupClass>();
}

bool PopupClass::init() {
    if (!Layer::init()) return false;
    viewScale(this);
    AudioEngine* audio = AudioEngine::getInstance();
    // Ends the level's looping finale tune
    audio->stopAllEffects();

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    const float sx = designScaleX(), sy = designScaleY();

    background = addSurroundBackground(this, "play_area_bg", centre);
    background->setScale(sx, sy);
    audio->playEffect("pop_up_open.mp3");
    background->runAction(Sequence::create(DelayTime::create(0.5f),
                                           SoundAction::create("well_done.mp3", 0.89), nullptr));

    // One colour, stretched so it dims all a window shows around the frame too
    popupBg = addSprite(this, "popup_bg.png", centre);
    popupBg->setScale(sx * kSurroundWidth / 1024, sy * kSurroundHeight / 768);
    rays = addSprite(this, "rays.png", centre);

    giraffe = addSprite(this, "giraffepopup.png", {390.7f, 606.63f});
    frog = addSprite(this, "frogpopup.png", {516.99f, 609.63f});
    panda = addSprite(this, "pandapopup.png", {648.78f, 610.13f});
    for (Sprite* animal : {giraffe, frog, panda}) bob(animal);

    panel = addSprite(this, "popup_panel.png", centre);

    prevButton = addSprite(this, "prev.png", {351.77f, 291.65f});
    levelButton = addSprite(this, "level.png", {454.1f, 261.2f});
    replayButton = addSprite(this, "reload.png", {563.92f, 259.21f});
    nextButton = addSprite(this, "next.png", {672.24f, 291.65f});

    for (int i = 0; i < 3; ++i)
        starShadows[i] =
            addSprite(this, formatString("star%d_shadow.png", i + 1).c_str(), kStarPositions[i]);
    for (int i = 0; i < 3; ++i) {
        stars[i] = addSprite(this, formatString("star%d.png", i + 1).c_str(), kStarPositions[i]);
        stars[i]->setScale(1.6f);
        stars[i]->setOpacity(0);
    }
    awardStars();

    // Letters left out at start are stepped over; a button with none left that way is dimmed
    const int letter = gameState().AlphaValue;
    nextButton->setOpacity(nextPlayable(letter, 1) ? kEnabledOpacity : kDisabledOpacity);
    prevButton->setOpacity(nextPlayable(letter, -1) ? kEnabledOpacity : kDisabledOpacity);

    touchListener = listenToTouches(true);
    listenToKeys();
    return true;
}

void PopupClass::awardStars() {
    const int count = starsFor(gameState().CountTime);
    for (int i = 0; i < count; ++i) {
        const StarReveal& r = kReveals[i];
        stars[i]->runAction(
            Sequence::create(DelayTime::create(r.delay), FadeTo::create(0, 255),
                             EaseBackOut::create(ScaleTo::create(r.scaleTime, 1.0f)), nullptr));
        stars[i]->runAction(Sequence::create(DelayTime::create(r.soundAt),
                                             SoundAction::create("StarPut.mp3", 0.31), nullptr));
    }
}

// Both ways on are named in one call, because a second prepare would let go of what the first one
// asked for.
void PopupClass::onEnterTransitionDidFinish() {
    GameLayer::onEnterTransitionDidFinish();
    // Once the play scene has gone with its pictures
    ScenePictures::prepare({ScenePictures::levelDone(), ScenePictures::exitPopup()});
}

bool PopupClass::onTouchBegan(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    return true;
}

void PopupClass::onTouchMoved(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
}

void PopupClass::onTouchEnded(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    AudioEngine* audio = AudioEngine::getInstance();
    Director* director = Director::getInstance();
    auto hit = [this](const Sprite* button) {
        return button->getBoundingBox().containsPoint(touchPoint);
    };

    if (hit(nextButton) && nextButton->getOpacity() == kEnabledOpacity) {
        audio->playEffect("click.mp3");
        int& letter = gameState().AlphaValue;
        letter = nextPlayable(letter, 1);
        if (!nextPlayable(letter, 1)) nextButton->setOpacity(kDisabledOpacity);
        firebase::analytics::LogEvent(gameState().NextName.c_str());
        director->replaceScene(LoadingScreen_Complete::createScene());
    } else if (hit(prevButton) && prevButton->getOpacity() == kEnabledOpacity) {
        audio->playEffect("click.mp3");
        int& letter = gameState().AlphaValue;
        letter = nextPlayable(letter, -1);
        if (!nextPlayable(letter, -1)) prevButton->setOpacity(kDisabledOpacity);
        firebase::analytics::LogEvent(gameState().PrevName.c_str());
        director->replaceScene(TransitionFade::create(0.2f, PlayArea::createScene()));
    } else if (hit(replayButton)) {
        audio->playEffect("click.mp3");
        director->replaceScene(TransitionFade::create(0.2f, PlayArea::createScene()));
    } else if (hit(levelButton)) {
        if (gameState().open_check == 0) Exit_PopUp_Ad_View::openOver(this);
        audio->playEffect("click.mp3");
    }
}

void PopupClass::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) Exit_PopUp_Ad_View::openOverWithClick(this);
}
