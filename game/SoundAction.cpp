/*
 * Starts the effect in startWithTarget and keeps the id it gets back, so that stop can cut that
 * playback. Copies are built from the file name and duration alone, so a clone never takes over a
 * sound already running.
 */
#include "game/SoundAction.h"

#include "engine/audio/AudioEngine.h"

SoundAction* SoundAction::create(const std::string& fileName, double duration) {
    return engine::createWith<SoundAction>(&SoundAction::initWithFileName, fileName, duration);
}

bool SoundAction::initWithFileName(const std::string& fileName, double duration) {
    if (!initWithDuration(static_cast<float>(duration))) return false;
    fileName_ = fileName;
    return true;
}

void SoundAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    soundId_ = engine::AudioEngine::getInstance()->playEffect(fileName_, false, 1.0f, 0.0f, 1.0f);
}

void SoundAction::stop() {
    ActionInterval::stop();
    engine::AudioEngine::getInstance()->stopEffect(soundId_);
}

SoundAction* SoundAction::clone() const {
    return create(fileName_, getDuration());
}

// The effect has no backward form, so the reverse is another forward action.
SoundAction* SoundAction::reverse() const {
    return clone();
}
