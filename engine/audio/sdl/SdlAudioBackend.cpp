#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/audio/SoundLength.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/InputLimits.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSamples = 1024;
// Effects and music are mixed at half their volume, so two loud sounds at full scale still add
// up below it; the limiter then brings the mix back up and holds its peaks under the ceiling
constexpr float kHeadroom = 0.5f;
// Room for the effects of one buffer, with a margin over the size the device was asked for
constexpr size_t kGatheredFrames = 4 * kChunkSamples;
constexpr float kCeiling = 0.89f;
constexpr float kRelease = 0.15f;

// An override that is over a limit or does not decode gives way to the packaged sound of the
// same name; a file that check refuses is never decoded. refused gets the first file's reason,
// which is what stands when no file is good
template <class Decoded, class Check>
Decoded* decodeFirstGood(const std::string& path, Decoded* (*decode)(const char*), Check&& check,
                         std::string& refused) {
    bool first = true;
    return FileUtils::loadFirstGood(
        FileUtils::getInstance()->candidatePaths(path),
        [&](const std::string& candidate) -> Decoded* {
            std::string why = check(candidate);
            if (first) refused = why;
            first = false;
            return why.empty() ? decode(candidate.c_str()) : nullptr;
        },
        [](const Decoded* decoded) { return decoded != nullptr; });
}

// Maps 0..1 onto SDL_mixer's 0..128: 0.5 gives 64. Inputs outside the range, such as a gain above
// 1 times the volume, are held at the ends.
int toMixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Why a file over its size limit or unreadable in length is refused, or ""; `what` names
// the limit's owner ("an effect", "music")
std::string checkFile(const std::string& path, size_t fileBytes, double seconds, const char* what) {
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(path, error);
    if (!error && bytes > fileBytes) {
        return "its " + std::to_string(bytes) + " bytes are over the " + std::to_string(fileBytes) +
               "-byte limit for " + what;
    }
    const SoundLength length = SoundLength::read(path, seconds);
    if (length.kind == SoundLength::Kind::Unknown)
        return "it is neither a WAV nor an MPEG audio file";
    if (length.broken) return "it holds bytes between its MPEG frames that are not audio";
    if (length.seconds > seconds) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", seconds);
        return std::string("it lasts longer than the ") + limit + " s limit for " + what;
    }
    return {};
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create(const char* driver) {
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlAudioBackend: no audio: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        log("SdlAudioBackend: no audio device (%s): %s", SDL_GetCurrentAudioDriver(),
            Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS) {
        log("SdlAudioBackend: the device mixes in format 0x%x, not 16-bit", format);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    // The music's own volume is faded in the mix; the mixer keeps only the headroom
    Mix_VolumeMusic(toMixVolume(kHeadroom));
    // SDL_mixer marks a paused channel with the tick count, so a pause in SDL's first
    // millisecond would not hold
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    log("SdlAudioBackend: %s driver, %d Hz, %d effect channels", SDL_GetCurrentAudioDriver(),
        frequency, kEffectChannels);
    std::unique_ptr<SdlAudioBackend> backend(
        new SdlAudioBackend(frequency, channels, SDL_AUDIO_BITSIZE(format) / 8));
    Mix_RegisterEffect(MIX_CHANNEL_POST, &SdlAudioBackend::finishMix, nullptr, backend.get());
    return backend;
}

void SdlAudioBackend::gatherChannel(int /*channel*/, void* stream, int length, void* mix) {
    auto* channel = static_cast<ChannelMix*>(mix);
    SdlAudioBackend* self = channel->backend;
    const auto channels = size_t(self->outputChannels_);
    auto* samples = static_cast<int16_t*>(stream);
    const size_t samplesGiven = size_t(length) / sizeof(int16_t);
    const size_t frames = std::min(samplesGiven / channels, kGatheredFrames - channel->gathered);
    const float target = channel->intent == Intent::Play ? channel->volume.load() : 0.0f;
    if (const unsigned play = channel->play; channel->mixedPlay != play) {
        channel->mixedPlay = play;
        channel->fade.jumpTo(target);
    }
    float* into = self->gathered_.data() + channel->gathered * channels;
    for (size_t f = 0; f < frames; ++f) {
        const float gain = channel->fade.next(target);
        for (size_t c = 0; c < channels; ++c)
            into[f * channels + c] += gain * float(samples[f * channels + c]);
    }
    channel->gathered += frames;
    std::fill_n(samples, samplesGiven, int16_t(0));
}

void SdlAudioBackend::finishMix(int /*channel*/, void* stream, int length, void* backend) {
    auto* self = static_cast<SdlAudioBackend*>(backend);
    const auto channels = size_t(self->outputChannels_);
    auto* samples = static_cast<int16_t*>(stream);
    const size_t frames = size_t(length) / (channels * sizeof(int16_t));
    const size_t gatheredFrames = std::min(frames, kGatheredFrames);
    const float target = self->musicIntent_ == Intent::Play ? self->musicVolume_.load() : 0.0f;
    if (const unsigned play = self->musicPlay_; self->mixedMusicPlay_ != play) {
        self->mixedMusicPlay_ = play;
        self->musicFade_.jumpTo(target);
    }
    // The mixer's buffer holds the music alone: the channels gave it silence
    for (size_t f = 0; f < frames; ++f) {
        const float gain = self->musicFade_.next(target);
        for (size_t c = 0; c < channels; ++c) {
            const size_t i = f * channels + c;
            const float effects = f < gatheredFrames ? kHeadroom * self->gathered_[i] : 0.0f;
            samples[i] = int16_t(
                std::lround(std::clamp(gain * float(samples[i]) + effects, -32768.0f, 32767.0f)));
        }
    }
    std::fill_n(self->gathered_.begin(), gatheredFrames * channels, 0.0f);
    self->limiter_.process(samples, frames, self->outputChannels_);
    self->settleChannels();
    self->settleMusic();
}

void SdlAudioBackend::settleChannels() {
    for (int channel = 0; channel < kEffectChannels; ++channel) {
        ChannelMix& mix = channelMixes_[channel];
        mix.gathered = 0;
        // A play not mixed yet has not faded
        if (mix.mixedPlay != mix.play || mix.fade.level() > 0) continue;
        Intent stopping = Intent::Stop, pausing = Intent::Pause;
        if (mix.intent.compare_exchange_strong(stopping, Intent::Idle))
            Mix_HaltChannel(channel);
        else if (mix.intent.compare_exchange_strong(pausing, Intent::Paused))
            Mix_Pause(channel);
    }
}

void SdlAudioBackend::settleMusic() {
    if (mixedMusicPlay_ != musicPlay_ || musicFade_.level() > 0) return;
    Intent stopping = Intent::Stop, pausing = Intent::Pause;
    if (musicIntent_.compare_exchange_strong(stopping, Intent::Idle))
        Mix_HaltMusic();
    else if (musicIntent_.compare_exchange_strong(pausing, Intent::Paused))
        Mix_PauseMusic();
}

SdlAudioBackend::SdlAudioBackend(int frequency, int outputChannels, int bytesPerSample)
    : frequency_(frequency),
      outputChannels_(outputChannels),
      bytesPerSample_(bytesPerSample),
      effectFileBytes_(limits::kEffectFileBytes),
      effectSeconds_(limits::kEffectSeconds),
      channelIds_(kEffectChannels, 0),
      channelGains_(kEffectChannels, 1.0f),
      channelStarts_(kEffectChannels, 0),
      channelMixes_(new ChannelMix[kEffectChannels]),
      musicFade_(frequency, kRampSeconds),
      gathered_(kGatheredFrames * size_t(outputChannels), 0.0f),
      limiter_(1 / kHeadroom, kCeiling, frequency, kRelease) {
    for (int channel = 0; channel < kEffectChannels; ++channel) {
        channelMixes_[channel].backend = this;
        channelMixes_[channel].fade = Fade(frequency, kRampSeconds);
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_UnregisterEffect(MIX_CHANNEL_POST, &SdlAudioBackend::finishMix);
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& [path, decoded] : chunks_)
        if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::playMusic(const std::string& /*file*/, const std::string& path, bool loop) {
    releaseMusic();
    if (path.empty()) return false;
    std::string refused;
    music_ = decodeFirstGood(
        path, Mix_LoadMUS, [this](const std::string& file) { return checkMusic(file); }, refused);
    if (!music_ && !refused.empty()) refusals_[path] = std::move(refused);
    if (!music_) return false;
    ++musicPlay_;
    musicIntent_ = Intent::Play;
    return Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
}

void SdlAudioBackend::releaseMusic() {
    // One stream plays at a time: what still fades out is cut
    Mix_HaltMusic();
    musicIntent_ = Intent::Idle;
    for (Mix_Music** music : {&music_, &stoppedMusic_}) {
        if (*music) Mix_FreeMusic(*music);
        *music = nullptr;
    }
}

void SdlAudioBackend::stopMusic() {
    if (!music_) return;
    stoppedMusic_ = music_;
    music_ = nullptr;
    musicIntent_ = Intent::Stop;
}

void SdlAudioBackend::pauseMusic() {
    Intent playing = Intent::Play;
    musicIntent_.compare_exchange_strong(playing, Intent::Pause);
}

void SdlAudioBackend::resumeMusic() {
    Intent pausing = Intent::Pause, paused = Intent::Paused;
    // Still fading out: it comes back up from where it is
    if (musicIntent_.compare_exchange_strong(pausing, Intent::Play)) return;
    if (musicIntent_.compare_exchange_strong(paused, Intent::Play)) Mix_ResumeMusic();
}

bool SdlAudioBackend::isMusicPlaying() {
    return music_ && musicIntent_ == Intent::Play && Mix_PlayingMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    if (auto found = chunks_.find(path); found != chunks_.end()) {
        found->second.lastPlayed = ++chunkAsks_;
        return found->second.chunk;
    }
    std::string refused;
    Mix_Chunk* decoded = decodeFirstGood(
        path, Mix_LoadWAV, [this](const std::string& file) { return checkEffect(file); }, refused);
    if (!decoded && !refused.empty()) refusals_[path] = std::move(refused);
    chunks_[path] = {decoded, ++chunkAsks_};
    if (decoded) {
        decodedBytes_ += decoded->alen;
        keepWithinBudget(decoded);
    }
    return decoded;
}

std::string SdlAudioBackend::checkEffect(const std::string& path) const {
    return checkFile(path, effectFileBytes_, effectSeconds_, "an effect");
}

std::string SdlAudioBackend::checkMusic(const std::string& path) const {
    // Streamed, so any length plays
    return checkFile(path, limits::kMusicFileBytes, std::numeric_limits<double>::infinity(),
                     "music");
}

void SdlAudioBackend::setEffectLimits(size_t fileBytes, double seconds) {
    effectFileBytes_ = fileBytes;
    effectSeconds_ = seconds;
}

std::string SdlAudioBackend::refusal(const std::string& path) {
    auto found = refusals_.find(path);
    return found == refusals_.end() ? std::string() : found->second;
}

bool SdlAudioBackend::isOnAChannel(const Mix_Chunk* decoded) const {
    // A paused channel counts as playing; one fading out of a stop does not
    for (int channel = 0; channel < kEffectChannels; ++channel) {
        const bool fadingOut = channelMixes_[channel].intent == Intent::Stop;
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == decoded && !fadingOut) return true;
    }
    return false;
}

void SdlAudioBackend::keepWithinBudget(const Mix_Chunk* keep) {
    while (decodedBytes_ > effectBudget_) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            const Mix_Chunk* decoded = it->second.chunk;
            if (!decoded || decoded == keep || isOnAChannel(decoded)) continue;
            if (oldest == chunks_.end() || it->second.lastPlayed < oldest->second.lastPlayed)
                oldest = it;
        }
        if (oldest == chunks_.end()) return;
        // The room is wanted now, so a channel still fading the sound out is cut short
        for (int channel = 0; channel < kEffectChannels; ++channel)
            if (Mix_Playing(channel) && Mix_GetChunk(channel) == oldest->second.chunk)
                Mix_HaltChannel(channel);
        decodedBytes_ -= oldest->second.chunk->alen;
        Mix_FreeChunk(oldest->second.chunk);
        chunks_.erase(oldest);
    }
}

void SdlAudioBackend::setEffectBudget(size_t bytes) {
    effectBudget_ = bytes;
    keepWithinBudget(nullptr);
}

// An id stays in channelIds_ after its effect ends, so the channel must also be playing to count.
int SdlAudioBackend::channelOf(unsigned id) const {
    for (int channel = 0; channel < kEffectChannels; ++channel)
        if (channelIds_[channel] == id && Mix_Playing(channel)) return channel;
    return -1;
}

int SdlAudioBackend::freeChannel() const {
    for (int channel = 0; channel < kEffectChannels; ++channel)
        if (!Mix_Playing(channel)) return channel;
    // All busy: one fading out of a stop makes room, else the one started first
    for (int channel = 0; channel < kEffectChannels; ++channel)
        if (channelMixes_[channel].intent == Intent::Stop) return channel;
    auto oldest = std::min_element(channelStarts_.begin(), channelStarts_.end());
    return int(oldest - channelStarts_.begin());
}

void SdlAudioBackend::applyVolume(int channel) {
    // The mixer's own volume only reports it: the channel's samples are faded to it here
    const float volume = std::clamp(effectsVolume_ * channelGains_[channel], 0.0f, 1.0f);
    channelMixes_[channel].volume = volume;
    Mix_Volume(channel, toMixVolume(volume));
}

bool SdlAudioBackend::playEffect(unsigned id, const std::string& /*file*/, const std::string& path,
                                 bool loop, float /*pitch*/, float pan, float gain) {
    if (path.empty()) return false;
    Mix_Chunk* decoded = chunk(path);
    if (!decoded) return false;
    int channel = freeChannel();
    if (channel < 0) return false;
    Mix_HaltChannel(channel);
    ChannelMix& mix = channelMixes_[channel];
    ++mix.play;
    mix.intent = Intent::Play;

    channelGains_[channel] = std::max(gain, 0.0f);
    applyVolume(channel);
    // Full on both sides removes the panning a previous effect on this channel had
    pan = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, Uint8(std::lround(255 * std::min(1.0f, 1 - pan))),
                   Uint8(std::lround(255 * std::min(1.0f, 1 + pan))));
    // Registered after the panning, so it gathers the panned samples
    Mix_RegisterEffect(channel, &SdlAudioBackend::gatherChannel, nullptr, &mix);
    if (Mix_PlayChannel(channel, decoded, loop ? -1 : 0) < 0) {
        Mix_UnregisterEffect(channel, &SdlAudioBackend::gatherChannel);
        mix.intent = Intent::Idle;
        return false;
    }
    channelIds_[channel] = id;
    channelStarts_[channel] = ++starts_;
    return true;
}

void SdlAudioBackend::stopChannel(int channel) {
    // The id is forgotten at once; the mixer fades the channel out and then halts it
    channelIds_[channel] = 0;
    channelMixes_[channel].intent = Intent::Stop;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) stopChannel(channel);
}

void SdlAudioBackend::stopAllEffects() {
    for (int channel = 0; channel < kEffectChannels; ++channel)
        if (Mix_Playing(channel)) stopChannel(channel);
}

void SdlAudioBackend::pauseAllEffects() {
    for (int channel = 0; channel < kEffectChannels; ++channel) {
        Intent playing = Intent::Play;
        channelMixes_[channel].intent.compare_exchange_strong(playing, Intent::Pause);
    }
}

void SdlAudioBackend::resumeAllEffects() {
    for (int channel = 0; channel < kEffectChannels; ++channel) {
        std::atomic<Intent>& intent = channelMixes_[channel].intent;
        Intent pausing = Intent::Pause, paused = Intent::Paused;
        // Still fading out: it comes back up from where it is
        if (intent.compare_exchange_strong(pausing, Intent::Play)) continue;
        if (intent.compare_exchange_strong(paused, Intent::Play)) Mix_Resume(channel);
    }
}

void SdlAudioBackend::setEffectsVolume(float volume, unsigned spared) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    const int sparedChannel = spared ? channelOf(spared) : -1;
    for (int channel = 0; channel < kEffectChannels; ++channel)
        if (channel != sparedChannel) applyVolume(channel);
}

bool SdlAudioBackend::isEffectPlaying(unsigned id) {
    return channelOf(id) >= 0;
}

double SdlAudioBackend::effectDuration(const std::string& path) {
    Mix_Chunk* decoded = chunk(path);
    if (!decoded || frequency_ <= 0) return 0;
    // One second of 16-bit stereo at 44100 Hz is 176400 bytes.
    return double(decoded->alen) / (double(frequency_) * outputChannels_ * bytesPerSample_);
}

int SdlAudioBackend::channelVolume(unsigned id) {
    int channel = channelOf(id);
    // A volume of -1 makes Mix_Volume report the level without changing it.
    return channel < 0 ? -1 : Mix_Volume(channel, -1);
}

}  // namespace engine
