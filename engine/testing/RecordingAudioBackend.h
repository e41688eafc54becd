#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Keeps every call that changes the sound with its game time and arguments, for tests; queries
// are not recorded. An effect counts as playing until it is stopped (looping or not), as files
// are not decoded
class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        double time = 0;
        std::string name;  // "playMusic", "playEffect", "stopEffect", ...
        std::string file;  // the name the game asked for, recorded even when the file is missing
        float pitch = 1, pan = 0;
        // The effect's id; for setEffectsVolume the one spared
        unsigned id = 0;
        bool loop = false;
        float value = 0;  // volume, or the gain of an effect
    };

    explicit RecordingAudioBackend(std::function<double()> clock);

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

    bool playMusic(const std::string& file, const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() override;
    void setMusicVolume(float volume) override;
    bool playEffect(unsigned id, const std::string& file, const std::string& path, bool loop,
                    float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume, unsigned spared) override;
    bool isEffectPlaying(unsigned id) override;

private:
    // Appends a call stamped with the current game time, for the caller to fill in
    Call& record(const char* name);

    std::function<double()> clock_;
    std::vector<Call> calls_;
    std::set<unsigned> playing_;
    bool musicLoaded_ = false;
    bool musicPaused_ = false;
};

}  // namespace engine
