/*
 * Stands in for real sound: commands are logged through record and update a small playback state,
 * which the two queries read. Clearing the log leaves that state as it is.
 */
#include "engine/testing/RecordingAudioBackend.h"

namespace engine {

RecordingAudioBackend::RecordingAudioBackend(std::function<double()> clock)
    : clock_(std::move(clock)) {}

// The reference points into calls_, so fill it in before the next record or clear.
RecordingAudioBackend::Call& RecordingAudioBackend::record(const char* name) {
    Call& call = calls_.emplace_back();
    // Without a clock every call is stamped 0.
    call.time = clock_ ? clock_() : 0.0;
    call.name = name;
    return call;
}

bool RecordingAudioBackend::playMusic(const std::string& file, const std::string& path, bool loop) {
    Call& call = record("playMusic");
    call.file = file;
    call.loop = loop;
    // An empty path means failure, and it also ends whatever music was loaded before.
    musicLoaded_ = !path.empty();
    musicPaused_ = false;
    return musicLoaded_;
}

void RecordingAudioBackend::stopMusic() {
    record("stopMusic");
    musicLoaded_ = false;
    musicPaused_ = false;
}

void RecordingAudioBackend::pauseMusic() {
    record("pauseMusic");
    musicPaused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    record("resumeMusic");
    musicPaused_ = false;
}

bool RecordingAudioBackend::isMusicPlaying() {
    // Pausing keeps the music loaded, so resumeMusic makes this true again, but not after
    // stopMusic.
    return musicLoaded_ && !musicPaused_;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record("setMusicVolume").value = volume;
}

bool RecordingAudioBackend::playEffect(unsigned id, const std::string& file,
                                       const std::string& path, bool loop, float pitch, float pan,
                                       float gain) {
    Call& call = record("playEffect");
    call.file = file;
    call.pitch = pitch;
    call.pan = pan;
    call.id = id;
    call.loop = loop;
    call.value = gain;
    // The call is already logged by now, so a failed effect shows up in the log but never counts
    // as playing.
    if (path.empty()) return false;
    playing_.insert(id);
    return true;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record("stopEffect").id = id;
    // An id that isn't playing is logged all the same, and erasing it does nothing.
    playing_.erase(id);
}

void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects");
    playing_.clear();
}

void RecordingAudioBackend::pauseAllEffects() {
    // Only logged: paused effects stay in playing_ and isEffectPlaying still reports them.
    record("pauseAllEffects");
}

void RecordingAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
}

void RecordingAudioBackend::setEffectsVolume(float volume, unsigned spared) {
    Call& call = record("setEffectsVolume");
    call.value = volume;
    call.id = spared;
}

bool RecordingAudioBackend::isEffectPlaying(unsigned id) {
    return playing_.count(id) > 0;
}

}  // namespace engine
