/*
 * Shows the card numbered AlphaValue, plays the matching sound and returns to the selection on a
 * lifted touch or the back key. Both ways out meet in backToSelection. AlphaValue must be set
 * before the scene is created, since init reads it once.
 */
#include "game/LetterPreview.h"

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Sprite.h"
#include "game/Globals.h"
#include "game/LevelScreen.h"

using namespace engine;

Scene* LetterPreview::createScene() { return sceneWithScreen<LetterPreview>(); }

bool LetterPreview::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    Sprite* bg = addSprite(this, "play_area_bg.png", {win.width / 2, win.height / 2});
    bg->setScale(designScaleX(), designScaleY());
    Sprite* card = addSprite(this, formatString("Level_Card_%d.png", AlphaValue).c_str(),
                             {win.width / 2, win.height / 2});
    // Starts at nothing so the card pops up, overshooting 1.5 slightly before it settles there.
    card->setScale(0);
    card->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.5f)));
    AudioEngine::getInstance()->playEffect(formatString("AlphaVocal%d.mp3", AlphaValue));
    listenToTouches(true);
    listenToKeys();
    return true;
}

void LetterPreview::backToSelection() {
    // A second lift or key release after the first must not play the click or replace the scene
    // again.
    if (leaving_) return;
    leaving_ = true;
    AudioEngine::getInstance()->playEffect("click.mp3");
    Director::getInstance()->replaceScene(TransitionFade::create(0.3f, LevelScreen::createScene()));
}

void LetterPreview::onTouchEnded(Touch*, Event*) { backToSelection(); }

void LetterPreview::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) backToSelection();
}
