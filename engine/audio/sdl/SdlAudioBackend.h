#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Fade.h"
#include "engine/audio/Limiter.h"

struct Mix_Chunk;
// NOLINTNEXTLINE(bugprone-reserved-identifier): SDL_mixer names the struct so
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sound through SDL2_mixer: effects on their own channels, each channel remembering the id of
// the instance it plays, and one music stream, mixed with headroom and limited so that no
// combination clips. A stop, a pause or a change of volume ramps the sound over
// kRampSeconds, and a resume ramps it back up: the caller's view changes at once (a stopped id
// no longer plays, paused music no longer plays) while the mixer fades the sound and then halts
// or pauses it. SDL_mixer has one device per process, so only one backend exists at a time.
// Pitch is not supported by SDL_mixer and is ignored
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kEffectChannels = 64;
    static constexpr float kRampSeconds = 0.01f;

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
    void stopChannel(int channel);
    void releaseMusic();

    // What the game thread asks of a channel or of the music; the mixer's thread fades towards
    // it and, once silent, halts or pauses the sound and moves Stop to Idle, Pause to Paused
    enum class Intent { Idle, Play, Pause, Paused, Stop };
    struct ChannelMix {
        SdlAudioBackend* backend = nullptr;
        std::atomic<Intent> intent{Intent::Idle};
        std::atomic<float> volume{1};
        // Counts the plays started on the channel, so the mixer knows a new one from the last
        std::atomic<unsigned> play{0};
        // The mixer thread's own
        unsigned mixedPlay = 0;
        Fade fade;
        // Frames of the buffer being mixed gathered so far
        size_t gathered = 0;
    };
    // A channel's own effect, the last of its chain: its samples, faded, go into gathered_, and
    // the mixer gets silence, so the music stays alone in the mixer's buffer
    static void gatherChannel(int channel, void* stream, int length, void* mix);
    // The mixer's last step, on its own thread: the music faded, the gathered effects added with
    // the headroom, the sum limited, and the sounds that have faded out halted or paused
    static void finishMix(int channel, void* stream, int length, void* backend);
    void settleChannels();
    void settleMusic();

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
    std::unique_ptr<ChannelMix[]> channelMixes_;
    Mix_Music* music_ = nullptr;
    // Stopped and fading out, freed when other music plays
    Mix_Music* stoppedMusic_ = nullptr;
    std::atomic<Intent> musicIntent_{Intent::Idle};
    std::atomic<unsigned> musicPlay_{0};
    std::atomic<float> musicVolume_{1};
    float effectsVolume_ = 1;
    // Touched only by the mixer's thread once it runs
    unsigned mixedMusicPlay_ = 0;
    Fade musicFade_;
    std::vector<float> gathered_;
    Limiter limiter_;
};

}  // namespace engine
