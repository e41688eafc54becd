#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// NaN and out-of-range volumes become the nearest valid one
float clampVolume(float volume) {
    // NaN fails the comparison and becomes 0; 1.7 becomes 1 and -0.2 becomes 0.
    return volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    // A file that failed under the old backend may be reported once more under the new one.
    reported_.clear();
    if (!backend_) return;
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_, 0);
}

std::string AudioEngine::resolve(const std::string& file, const char* what) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() && firstReport(file)) log("AudioEngine: %s not found: %s", what, file.c_str());
    return path;
}

void AudioEngine::reportFailure(const char* what, const std::string& file,
                                const std::string& path) {
    const std::string refused = backend_->refusal(path);
    if (refused.empty())
        log("AudioEngine: cannot play %s %s", what, file.c_str());
    else
        log("AudioEngine: %s %s refused: %s", what, file.c_str(), refused.c_str());
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = resolve(file, "music");
    if (!backend_) return;
    if (!backend_->playMusic(file, path, loop) && !path.empty() && firstReport(file))
        reportFailure("music", file, path);
}

void AudioEngine::stopBackgroundMusic() {
    if (backend_) backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (backend_) backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    return backend_ && backend_->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    unsigned id = nextId_++;
    // Zero means "no effect", so the count skips it when it wraps
    if (nextId_ == 0) nextId_ = 1;
    std::string path = resolve(file, "effect");
    if (backend_ && !backend_->playEffect(id, file, path, loop, pitch, pan, gain) &&
        !path.empty() && firstReport(file)) {
        reportFailure("effect", file, path);
    }
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    if (backend_) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    if (backend_) backend_->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    if (backend_) backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    if (backend_) backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume, unsigned spared) {
    effectsVolume_ = clampVolume(volume);
    if (backend_) backend_->setEffectsVolume(effectsVolume_, spared);
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    return backend_ && backend_->isEffectPlaying(id);
}

}  // namespace engine
