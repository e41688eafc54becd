#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One music stream and effects by file name. Ids are non-zero and unique for the process;
// a missing or undecodable file logs one line and still returns an id, which stops nothing
class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Without a backend every call is silent; ids still count up. A new backend is given the
    // current volumes
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // Playing effects change too, except the one spared: the click that confirms sound off must
    // still be heard
    void setEffectsVolume(float volume, unsigned spared = 0);
    float getEffectsVolume() const { return effectsVolume_; }
    bool isEffectPlaying(unsigned id);

private:
    AudioEngine() = default;
    std::string resolve(const std::string& file, const char* what);
    // One line for a file the backend did not play: why it was refused, if it was
    void reportFailure(const char* what, const std::string& file, const std::string& path);
    // True the first time a file is reported, so a button sound that is missing costs one line
    // and not one per tap
    bool firstReport(const std::string& file) { return reported_.insert(file).second; }

    std::unique_ptr<AudioBackend> backend_;
    // Files logged as missing or undecodable since the backend was set
    std::set<std::string> reported_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
