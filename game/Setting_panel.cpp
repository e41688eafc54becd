#include "game/Setting_panel.h"

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/GameLayer.h"
#include "game/Globals.h"
#include "game/SoundSwitches.h"

using namespace engine;

namespace {
// Length of one hop; a button makes four. Before scaling they end 264, 176 and 88 from the
// settings button, evenly 88 apart.
constexpr float kMusicHop = 66, kSoundHop = 44, kLevelHop = 22;
constexpr float kHopHeight = 25;
constexpr float kHopTime = 0.2f;
constexpr int kHopRounds = 2;

// Two hops of d to the right (left for a negative d), the second one dipping, done twice
FiniteTimeAction* hops(float d) {
    // The distance follows the horizontal scale and the height the vertical one. Four jumps of 0.2
    // s make 0.8 s in all.
    const float sx = designScaleX(), sy = designScaleY();
    return Repeat::create(
        Sequence::create(JumpBy::create(kHopTime, {d * sx, 0}, kHopHeight * sy, 1),
                         JumpBy::create(kHopTime, {d * sx, 0}, -kHopHeight * sy, 1), nullptr),
        kHopRounds);
}

// How far hops(d) carries a button across
float hopsReach(float d) {
    // Two jumps a round times the rounds: 22 gives 2 * 2 * 22 = 88 before scaling. It has to
    // change together with hops.
    return 2 * kHopRounds * d * designScaleX();
}

void setPicture(MenuItemImage* item, const char* file) {
    // Each state gets a sprite of its own, as both belong to the button at the same time.
    item->setNormalImage(Sprite::create(file));
    item->setSelectedImage(Sprite::create(file));
}

Action* pulse(float up, float back) {
    // The button is left at the second scale, so callers pass 0.8, its resting size, as back.
    const float k = designScaleMean();
    return Sequence::create(ScaleTo::create(0.2f, up * k), ScaleTo::create(0.2f, back * k),
                            nullptr);
}
}  // namespace

Setting_panel* Setting_panel::create() {
    return engine::create<Setting_panel>();
}

bool Setting_panel::init() {
    if (!Layer::init()) return false;

    const Size win = Director::getInstance()->getWinSize();
    const float sx = designScaleX(), sy = designScaleY();
    landscape = win.width > win.height;

    auto item = [this](const char* file, int tag) {
        MenuItemImage* button =
            MenuItemImage::create(file, file, [this](Ref* sender) { menuItemFunction(sender); });
        button->setTag(tag);
        return button;
    };
    settingsButton = item("btn_setting.png", kSettingsTag);
    levelButton = item("btn_level.png", kLevelTag);
    soundButton = item("btn_volume.png", kSoundTag);
    musicButton = item("btn_music.png", kMusicTag);
    musicButton->setVisible(false);
    // The menu sits at the window's centre, so this is an offset from it; the other three wait
    // under the settings button
    const Vec2 corner = landscape ? Vec2(-450 * sx - gameState().iphone5pos, 330 * sy)
                                  : Vec2(-340 * sx + 20, 455 * sy + gameState().iphone5pos);
    for (MenuItemImage* button : {levelButton, soundButton, musicButton, settingsButton}) {
        button->setPosition(corner);
        button->setScale(0.8f * sx, 0.8f * sy);
    }

    menu = Menu::create(levelButton, soundButton, musicButton, settingsButton, nullptr);
    addChild(menu);

    const GameState& state = gameState();
    setPicture(soundButton, state.isSoundOnOff ? "btn_mute.png" : "btn_volume.png");
    setPicture(musicButton, state.isMusicOnOff ? "btn_music_off.png" : "btn_music.png");
    applySoundSwitches();

    for (MenuItemImage* button : {levelButton, soundButton, musicButton}) {
        button->setEnabled(false);
        button->setVisible(false);
    }
    return true;
}

void Setting_panel::menuItemFunction(Ref* sender) {
    const int tag = static_cast<Node*>(sender)->getTag();
    AudioEngine* audio = AudioEngine::getInstance();
    // The level button cuts every effect first; a click before that cut would never be heard
    const unsigned click = tag == kLevelTag ? 0 : audio->playEffect("click.mp3");

    switch (tag) {
        case kSettingsTag:
            // The music button hops longest of the three
            if (musicButton->getNumberOfRunningActions() > 0) return;
            settingsButton->runAction(pulse(0.6f, 0.8f));
            if (openState == 0)
                open();
            else
                close();
            break;
        case kLevelTag:
            Exit_PopUp_Ad_View::openOverWithClick(this);
            break;
        case kSoundTag:
            soundButton->runAction(pulse(1.0f, 0.8f));
            setPicture(soundButton, flipSoundSwitch(click) ? "btn_mute.png" : "btn_volume.png");
            break;
        case kMusicTag:
            musicButton->runAction(pulse(1.0f, 0.8f));
            setPicture(musicButton, flipMusicSwitch() ? "btn_music_off.png" : "btn_music.png");
            break;
        default:
            break;
    }
}

// Sends the buttons out with staggered waits. With 0.8 s of hops each, music arrives after 0.9 s,
// sound after 0.95 s and level after 1.0 s.
void Setting_panel::open() {
    const struct {
        MenuItemImage* button;
        float wait, hop;
    } row[] = {{musicButton, 0.1f, kMusicHop},
               {soundButton, 0.15f, kSoundHop},
               {levelButton, 0.2f, kLevelHop}};
    for (const auto& r : row)
        r.button->runAction(
            Sequence::create(DelayTime::create(r.wait), Show::create(), hops(r.hop), nullptr));
    // Usable while they hop
    for (const auto& r : row) r.button->setEnabled(true);
    openState = 1;
}

// Takes the opening hops back with the same waits and the opposite direction, then hides each
// button. They are disabled first so that none can be clicked on the way.
void Setting_panel::close() {
    for (MenuItemImage* button : {levelButton, soundButton, musicButton}) button->setEnabled(false);
    musicButton->runAction(
        Sequence::create(DelayTime::create(0.1f), hops(-kMusicHop), Hide::create(), nullptr));
    // This needs no reset like the level button's. close can come 0.9 s after open at the
    // earliest, and the wait of 0.15 s carries the start past the end of its opening hop at 0.95
    // s.
    soundButton->runAction(
        Sequence::create(DelayTime::create(0.15f), hops(-kSoundHop), Hide::create(), nullptr));
    // Its opening hop ends last and may still be running: cut short, it goes to where that hop
    // ends, so the way back ends under the settings button
    levelButton->stopAllActions();
    // The place the opening hop would have reached: 88 scaled units to the right of the settings
    // button.
    levelButton->setPosition(settingsButton->getPosition() + Vec2(hopsReach(kLevelHop), 0));
    levelButton->setScale(0.8f * designScaleMean());
    levelButton->runAction(
        Sequence::create(DelayTime::create(0.2f), hops(-kLevelHop), Hide::create(), nullptr));
    // Set at once, while the buttons are still hopping; until the music button is done,
    // menuItemFunction turns settings clicks away.
    openState = 0;
}
