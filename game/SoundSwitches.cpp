#include "game/SoundSwitches.h"

#include "engine/audio/AudioEngine.h"
#include "game/GameState.h"

using engine::AudioEngine;

namespace {

void applyEffectsSwitch(unsigned spared) {
    AudioEngine::getInstance()->setEffectsVolume(gameState().isSoundOnOff ? 0 : kEffectsVolume,
                                                 spared);
}

// The music is never stopped by its switch, only silenced, so it goes on where it was
void applyMusicSwitch() {
    AudioEngine::getInstance()->setBackgroundMusicVolume(gameState().isMusicOnOff ? 0
                                                                                  : kMusicVolume);
}

}  // namespace

void startMusic() {
    AudioEngine::getInstance()->playBackgroundMusic(kMusicFile, true);
}

void applySoundSwitches() {
    applyEffectsSwitch(0);
    applyMusicSwitch();
}

bool flipSoundSwitch(unsigned click) {
    GameState& state = gameState();
    state.isSoundOnOff = !state.isSoundOnOff;
    // Sound off is confirmed by a click that is heard
    applyEffectsSwitch(state.isSoundOnOff ? click : 0);
    return state.isSoundOnOff;
}

bool flipMusicSwitch() {
    GameState& state = gameState();
    state.isMusicOnOff = !state.isMusicOnOff;
    applyMusicSwitch();
    return state.isMusicOnOff;
}
