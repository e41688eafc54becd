#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Limiter.h"

struct Mix_Chunk;
// NOLINTNEXTLINE(bugprone-reserved-identifier): SDL_mixer names the struct so
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sound through SDL2_mixer: effects on their own channels, each channel remembering the id of
// the instance it plays, and one music stream, mixed with headroom and limited so that no
// combination clips. SDL_mixer has one device per process, so only one backend exists at a
// time. Pitch is not supported by SDL_mixer and is ignored
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kEffectChannels = 64;

    // driver: an SDL audio driver such as "dummy" (silent, same timing), or null for the
    // system's own. Null (logged) when no device opens
    static std::unique_ptr<SdlAudioBackend> create(const char* driver = nullptr);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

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
    std::string refusal(const std::string& path) override;

    // Decodes the file once for every later play; its length in seconds, 0 when it does not
    // decode
    double effectDuration(const std::string& path);
    // The channel's volume, 0..128, as the mixer has it
    int channelVolume(unsigned id);

    // Decoded effects are kept for later plays up to this many bytes of samples; beyond it the
    // ones played least recently go, unless a channel still plays them, and decode again when
    // next played
    void setEffectBudget(size_t bytes);
    static constexpr size_t kDefaultEffectBudget = size_t(4) << 20;
    size_t decodedEffectBytes() const { return decodedBytes_; }

    // An effect whose file or decoded length is over these is refused before it is decoded
    // (limits::kEffectFileBytes and kEffectSeconds unless set); for later files
    void setEffectLimits(size_t fileBytes, double seconds);

private:
    SdlAudioBackend(int frequency, int outputChannels, int bytesPerSample);
    struct DecodedEffect {
        // Null for a file that does not decode, so it is tried once
        Mix_Chunk* chunk = nullptr;
        uint64_t lastPlayed = 0;
    };
    Mix_Chunk* chunk(const std::string& path);
    // Why the file may not be decoded, or ""
    std::string checkEffect(const std::string& path) const;
    std::string checkMusic(const std::string& path) const;
    bool isOnAChannel(const Mix_Chunk* decoded) const;
    void keepWithinBudget(const Mix_Chunk* keep);
    // -1 when that instance no longer plays
    int channelOf(unsigned id) const;
    int freeChannel() const;
    void applyVolume(int channel);
    // The mixer's last step, on its own thread: the headroom made up, the peaks held
    static void limitMix(int channel, void* stream, int length, void* backend);

    int frequency_;
    int outputChannels_;
    int bytesPerSample_;
    std::unordered_map<std::string, DecodedEffect> chunks_;
    size_t decodedBytes_ = 0;
    size_t effectBudget_ = kDefaultEffectBudget;
    uint64_t chunkAsks_ = 0;
    size_t effectFileBytes_;
    double effectSeconds_;
    std::unordered_map<std::string, std::string> refusals_;
    std::vector<unsigned> channelIds_;
    std::vector<float> channelGains_;
    // When each channel's effect started, counted in plays
    std::vector<uint64_t> channelStarts_;
    uint64_t starts_ = 0;
    Mix_Music* music_ = nullptr;
    float effectsVolume_ = 1;
    // Touched only by the mixer's thread once it runs
    Limiter limiter_;
};

}  // namespace engine
