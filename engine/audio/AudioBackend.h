#pragma once

#include <string>

namespace engine {

// What plays the sound. The AudioEngine resolves files and hands out ids; a backend only plays.
// `file` is the name the game asked for, `path` its full path, or "" when no such file exists
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool playMusic(const std::string& file, const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Both return false when the file is missing or does not decode (the engine logs it)
    virtual bool playEffect(unsigned id, const std::string& file, const std::string& path,
                            bool loop, float pitch, float pan, float gain) = 0;
    // Stops the instance with this id if it still plays
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // Applies to playing effects and later ones, except the playing effect with the id spared
    // (0 spares none), which keeps the volume it has
    virtual void setEffectsVolume(float volume, unsigned spared) = 0;
    virtual bool isEffectPlaying(unsigned id) = 0;

    // Why a file that did not play was refused before decoding (over a limit, or not a sound
    // whose length can be read), or "" when it was not refused but did not decode
    virtual std::string refusal(const std::string& /*path*/) { return {}; }
};

}  // namespace engine
