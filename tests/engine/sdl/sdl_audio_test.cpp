#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/InputLimits.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/TempDir.h"

using namespace engine;

namespace {

const std::string kTone = ABC_SOURCE_DIR "/tests/fixtures/sdl/tone_500ms.mp3";

constexpr size_t kMiB = size_t(1) << 20;

// A WAV header for `bytes` of samples in the mixer's own format, so nothing is converted and
// the decoded size is exact
std::string wavHeader(size_t bytes) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    std::string wav;
    auto word = [&](uint32_t v, int size) {
        for (int i = 0; i < size; ++i) wav.push_back(char((v >> (8 * i)) & 0xff));
    };
    wav += "RIFF";
    word(uint32_t(36 + bytes), 4);
    wav += "WAVEfmt ";
    word(16, 4);
    word(1, 2);
    word(uint32_t(channels), 2);
    word(uint32_t(frequency), 4);
    word(uint32_t(frequency * channels * bytesPerSample), 4);
    word(uint32_t(channels * bytesPerSample), 2);
    word(uint32_t(8 * bytesPerSample), 2);
    wav += "data";
    word(uint32_t(bytes), 4);
    return wav;
}

// A silent WAV whose samples take `bytes` once decoded
std::string silentWav(size_t bytes) {
    return wavHeader(bytes) + std::string(bytes, '\0');
}

// One second of samples in the mixer's format, so silentWav(bytesPerSecond() * n) lasts n s
size_t bytesPerSecond() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    return size_t(frequency) * size_t(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
}

// MPEG frames with a valid header and random bits where the audio should be: every frame
// makes the decoder complain
std::string junkFrames(int frames) {
    // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes a frame
    const size_t frameBytes = 144 * 128000 / 44100;
    std::string mp3;
    uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
        mp3 += std::string("\xff\xfb\x90\xc4", 4);
        for (size_t j = 4; j < frameBytes; ++j) {
            noise = noise * 1664525u + 1013904223u;
            mp3.push_back(char(noise >> 24));
        }
    }
    return mp3;
}

// What reaches the process's stderr while it exists, the decoder's printouts among it
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(dup(2)) {
        std::fflush(stderr);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::vector<std::string> lines() {
        restore();
        std::vector<std::string> lines;
        std::rewind(file_);
        char line[4096];
        while (std::fgets(line, sizeof line, file_)) lines.emplace_back(line);
        return lines;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

// The real mixer on SDL's dummy driver: no sound card, but channels play in real time
struct SdlAudioTest : ::testing::Test {
    void SetUp() override {
        auto created = SdlAudioBackend::create("dummy");
        ASSERT_NE(created, nullptr);
        // The pointer is taken before the move below, as the engine owns the backend from then on.
        backend = created.get();
        audio->setEffectsVolume(1);
        audio->setBackgroundMusicVolume(1);
        audio->setBackend(std::move(created));
    }
    void TearDown() override {
        // The engine gives up the backend here, so the raw pointer must not be used after this.
        audio->setBackend(nullptr);
        audio->setEffectsVolume(1);
        audio->setBackgroundMusicVolume(1);
    }

    // Waits in real time, as the dummy driver plays in real time
    template <typename Condition>
    static bool within(double seconds, Condition condition) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look, in case the condition came true during the final sleep.
        return condition();
    }

    // Whether the file's samples are still decoded: asked for with room to spare, it decodes
    // again and adds its bytes unless it was kept. Leaves the budget with that room
    bool isKept(const std::string& path) {
        backend->setEffectBudget(size_t(1) << 40);
        const size_t before = backend->decodedEffectBytes();
        backend->effectDuration(path);
        return backend->decodedEffectBytes() == before;
    }

    AudioEngine* audio = AudioEngine::getInstance();
    SdlAudioBackend* backend = nullptr;
};

TEST_F(SdlAudioTest, TheFixtureDecodesToItsKnownLength) {
    // 0.5 s of tone; the encoder's padding may add a frame or two
    EXPECT_NEAR(backend->effectDuration(kTone), 0.5, 0.01);
}

TEST_F(SdlAudioTest, AnUndecodableOrMissingFileLogsOnceAndGivesAnIdThatStopsNothing) {
    fixtures::TempDir dir;
    std::string broken = dir.write("broken.mp3", "this is not an mp3 file at all");
    EXPECT_EQ(backend->effectDuration(broken), 0);

    // This loop is the bystander: stopping the ids of the two failed effects must leave it
    // playing.
    unsigned playing = audio->playEffect(kTone, true);
    fixtures::LogCapture log;
    unsigned undecodable = audio->playEffect(broken);
    unsigned missing = audio->playEffect(dir.file("missing.mp3"));
    EXPECT_NE(undecodable, 0u);
    EXPECT_NE(missing, 0u);
    // The capture began after the duration query on the broken file, so these two lines are one
    // for each failed play.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.countContaining("broken.mp3"), 1u);
    EXPECT_EQ(log.countContaining("missing.mp3"), 1u);

    audio->stopEffect(undecodable);
    audio->stopEffect(missing);
    EXPECT_FALSE(audio->isEffectPlaying(undecodable));
    EXPECT_TRUE(audio->isEffectPlaying(playing));
}

// Limits lowered to a second and to the file's own size, so small files stand at, under and over
// them: the length and the size each on its own
TEST_F(SdlAudioTest, AnEffectOverALimitIsRefusedBeforeDecodingWithOneLineAndAnIdThatStopsNothing) {
    const size_t second = bytesPerSecond(), frame = second / 44100;
    const size_t header = silentWav(0).size();
    const size_t anyFile = size_t(1) << 30;
    struct Case {
        const char* name;
        size_t samples;
        size_t fileLimit;
        // Empty when it plays
        const char* limitNamed;
    } cases[] = {
        {"at-the-length.wav", second, anyFile, ""},
        {"under-the-length.wav", second - frame, anyFile, ""},
        {"just-over-the-length.wav", second + frame, anyFile, "1 s limit"},
        {"far-over-the-length.wav", 20 * second, anyFile, "1 s limit"},
        {"at-the-size.wav", second / 2, header + second / 2, ""},
        {"under-the-size.wav", second / 2, header + second / 2 + 1, ""},
        {"just-over-the-size.wav", second / 2, header + second / 2 - 1, "-byte limit"},
        {"far-over-the-size.wav", second / 2, header, "-byte limit"},
    };
    fixtures::TempDir dir;
    unsigned other = audio->playEffect(kTone, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, silentWav(c.samples));
        backend->setEffectLimits(c.fileLimit, 1.0);
        const size_t before = backend->decodedEffectBytes();
        fixtures::LogCapture log;
        std::vector<unsigned> ids;
        ids.reserve(3);
        for (int play = 0; play < 3; ++play) ids.push_back(audio->playEffect(path));

        const bool plays = *c.limitNamed == 0;
        EXPECT_EQ(backend->decodedEffectBytes(), before + (plays ? c.samples : 0));
        for (unsigned id : ids) {
            EXPECT_NE(id, 0u);
            EXPECT_EQ(audio->isEffectPlaying(id), plays);
        }
        if (plays) {
            EXPECT_TRUE(log.lines().empty());
        } else {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.countContaining(c.name), 1u);
            EXPECT_EQ(log.countContaining(c.limitNamed), 1u);
            audio->stopEffect(ids.front());
            EXPECT_TRUE(audio->isEffectPlaying(other));
        }
        audio->stopAllEffects();
        other = audio->playEffect(kTone, true);
    }
}

// MPEG frames are counted from their headers: frames past the limit, or junk a decoder would
// resync past, refuse the file before anything is decoded. The 0.5 s tone counts as 0.57 s, its
// Info frame and the encoder's padding included
TEST_F(SdlAudioTest, AnMp3IsMeasuredByItsFramesAndJunkBetweenThemRefusesIt) {
    fixtures::TempDir dir;
    const std::string tone = FileUtils::readFile(kTone).value();
    struct Case {
        const char* name;
        std::string bytes;
        const char* refusedFor;
    } cases[] = {
        {"two-tones.mp3", tone + tone, ""},
        {"three-tones.mp3", tone + tone + tone, "1.4 s limit"},
        {"a-tone-junk-and-a-tone.mp3", tone + "junk" + tone, "not audio"},
    };
    backend->setEffectLimits(limits::kEffectFileBytes, 1.4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.bytes);
        fixtures::LogCapture log;
        const unsigned id = audio->playEffect(path);
        const bool plays = *c.refusedFor == 0;
        EXPECT_EQ(audio->isEffectPlaying(id), plays);
        EXPECT_EQ(log.countContaining(c.refusedFor), plays ? 0u : 1u);
        EXPECT_EQ(log.lines().size(), plays ? 0u : 1u);
    }
    EXPECT_NEAR(backend->effectDuration(dir.file("two-tones.mp3")), 1.07, 0.02);
    EXPECT_EQ(backend->effectDuration(dir.file("three-tones.mp3")), 0);
}

// The default limits: 30 s plays, a frame more does not
TEST_F(SdlAudioTest, TheDefaultLengthLimitIsThirtySeconds) {
    fixtures::TempDir dir;
    const size_t second = bytesPerSecond();
    EXPECT_GT(backend->effectDuration(dir.write("thirty.wav", silentWav(30 * second))), 29.99);
    EXPECT_EQ(backend->effectDuration(dir.write("longer.wav", silentWav(30 * second + 4))), 0);
}

// The decoder's complaints about a broken file never reach stderr, however often it is played or
// however long the music runs: at most the one line that names the file
TEST_F(SdlAudioTest, ABrokenSoundCostsAtMostOneLineHoweverOftenItIsPlayed) {
    fixtures::TempDir dir;
    std::string junk(200000, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = char((i * 7919) >> 3);
    struct Case {
        const char* name;
        std::string bytes;
        size_t lines;
    } cases[] = {
        {"junk-frames.mp3", junkFrames(300), 0},
        {"junk.mp3", junk, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.bytes);
        StderrCapture stderrLines;
        fixtures::LogCapture log;
        for (int play = 0; play < 3; ++play) {
            audio->playEffect(path);
            audio->playBackgroundMusic(path, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        audio->stopBackgroundMusic();
        audio->stopAllEffects();
        const std::vector<std::string> printed = stderrLines.lines();
        // The file is named once, as an effect or as music
        EXPECT_EQ(log.lines().size(), c.lines);
        EXPECT_EQ(log.countContaining(c.name), c.lines);
        EXPECT_EQ(printed.size(), c.lines) << (printed.empty() ? "" : printed[0]);
    }
}

TEST_F(SdlAudioTest, DecodedEffectsBeyondTheBudgetGoTheLeastRecentlyPlayedFirst) {
    fixtures::TempDir dir;
    // The same tone under three names decodes to three entries of equal size, so the budget can be
    // reckoned in whole effects. Asking for a duration decodes the file and counts as a use.
    const std::string tone = FileUtils::readFile(kTone).value();
    const std::string a = dir.write("a.mp3", tone), b = dir.write("b.mp3", tone),
                      c = dir.write("c.mp3", tone);
    ASSERT_GT(backend->effectDuration(a), 0);
    const size_t one = backend->decodedEffectBytes();
    backend->setEffectBudget(2 * one);
    backend->effectDuration(b);
    // a is played again, so b is now the one played least recently
    backend->effectDuration(a);
    // A third effect goes over the budget of two, so b is dropped and a and c remain.
    backend->effectDuration(c);
    EXPECT_EQ(backend->decodedEffectBytes(), 2 * one);
    // a was kept: it still plays with its file gone
    std::filesystem::remove(a);
    EXPECT_NEAR(backend->effectDuration(a), 0.5, 0.01);
    // The check above made a the newest again; using c now leaves a as the oldest, the next to go.
    backend->effectDuration(c);

    // b decodes again, and a, now the oldest, goes; what went still plays in full
    fixtures::LogCapture log;
    unsigned again = audio->playEffect(b);
    EXPECT_TRUE(audio->isEffectPlaying(again));
    EXPECT_NEAR(backend->effectDuration(b), 0.5, 0.01);
    EXPECT_EQ(backend->decodedEffectBytes(), 2 * one);
    // Dropping an effect and decoding it again is normal running and logs nothing.
    EXPECT_TRUE(log.lines().empty());
    backend->setEffectBudget(SdlAudioBackend::kDefaultEffectBudget);
}

TEST_F(SdlAudioTest, AnEffectStaysDecodedWhileAChannelPlaysItEvenPaused) {
    fixtures::TempDir dir;
    const std::string tone = FileUtils::readFile(kTone).value();
    const std::string a = dir.write("a.mp3", tone), b = dir.write("b.mp3", tone);
    unsigned looping = audio->playEffect(a, true);
    // A paused channel still holds its effect, so a may not be dropped although nothing is heard.
    audio->pauseAllEffects();
    const size_t one = backend->decodedEffectBytes();
    backend->setEffectBudget(one);
    backend->effectDuration(b);
    // The budget has room for one, yet both are held: a because its channel needs it, and b
    // because it was just asked for. The budget gives way rather than cutting off a playing
    // effect.
    EXPECT_EQ(backend->decodedEffectBytes(), 2 * one);

    audio->resumeAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(looping));
    audio->stopEffect(looping);
    // With the channel free, setting the budget again brings the decoded bytes down to it.
    backend->setEffectBudget(one);
    EXPECT_EQ(backend->decodedEffectBytes(), one);
    backend->setEffectBudget(SdlAudioBackend::kDefaultEffectBudget);
}

// 4 MB is about 24 s of the mixer's stereo samples: four sounds of 1 MiB (5.9 s each) fill it
// exactly and stay; a fifth lets the first go
TEST_F(SdlAudioTest, TheDefaultBudgetKeepsFourMegabytesOfEffects) {
    fixtures::TempDir dir;
    std::vector<std::string> sounds;
    sounds.reserve(5);
    for (int i = 0; i < 5; ++i)
        sounds.push_back(dir.write("s" + std::to_string(i) + ".wav", silentWav(kMiB)));
    ASSERT_NEAR(backend->effectDuration(sounds[0]), 1048576.0 / (44100 * 4), 0.001);

    const size_t expectedBytes[] = {1 * kMiB, 2 * kMiB, 3 * kMiB, 4 * kMiB, 4 * kMiB};
    for (size_t i = 0; i < sounds.size(); ++i) {
        SCOPED_TRACE(i);
        backend->effectDuration(sounds[i]);
        EXPECT_EQ(backend->decodedEffectBytes(), expectedBytes[i]);
    }
    EXPECT_FALSE(isKept(sounds[0]));
    for (size_t i = 1; i < sounds.size(); ++i) EXPECT_TRUE(isKept(sounds[i])) << i;
}

// Four sounds of 1 MiB played in order, then the budget lowered: at the budget nothing goes,
// and each step under it lets one more of the oldest go
TEST_F(SdlAudioTest, ALoweredBudgetLetsGoOfAsManyOfTheOldestAsItTakes) {
    fixtures::TempDir dir;
    std::vector<std::string> sounds;
    sounds.reserve(4);
    for (int i = 0; i < 4; ++i)
        sounds.push_back(dir.write("s" + std::to_string(i) + ".wav", silentWav(kMiB)));
    struct Case {
        size_t budget;
        // The first of the sounds still decoded
        int keptFrom;
    } cases[] = {{4 * kMiB, 0},     {4 * kMiB - 4, 1}, {3 * kMiB, 1}, {5 * kMiB / 2, 2},
                 {3 * kMiB / 2, 3}, {kMiB, 3},         {kMiB - 4, 4}, {0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        backend->setEffectBudget(0);
        ASSERT_EQ(backend->decodedEffectBytes(), 0u);
        backend->setEffectBudget(SdlAudioBackend::kDefaultEffectBudget);
        for (const std::string& sound : sounds) backend->effectDuration(sound);

        backend->setEffectBudget(c.budget);
        EXPECT_EQ(backend->decodedEffectBytes(), size_t(4 - c.keptFrom) * kMiB);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(isKept(sounds[size_t(i)]), i >= c.keptFrom) << i;
    }
}

// A new sound far past the budget lets go of as many of the oldest as it takes and is kept
// itself, even when it alone is more than the budget
TEST_F(SdlAudioTest, ANewSoundFarOverTheBudgetLetsSeveralOfTheOldestGo) {
    fixtures::TempDir dir;
    std::vector<std::string> sounds;
    sounds.reserve(4);
    for (int i = 0; i < 4; ++i)
        sounds.push_back(dir.write("s" + std::to_string(i) + ".wav", silentWav(kMiB)));
    const std::string big = dir.write("big.wav", silentWav(5 * kMiB / 2));
    const std::string huge = dir.write("huge.wav", silentWav(5 * kMiB));
    for (const std::string& sound : sounds) backend->effectDuration(sound);

    // 6.5 MiB: the three oldest go, the fourth and the new one fill 3.5 of the 4
    backend->effectDuration(big);
    EXPECT_EQ(backend->decodedEffectBytes(), 7 * kMiB / 2);
    EXPECT_TRUE(isKept(sounds[3]));
    EXPECT_TRUE(isKept(big));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(isKept(sounds[size_t(i)])) << i;

    // Bigger than the whole budget: everything else goes, and it plays
    backend->setEffectBudget(SdlAudioBackend::kDefaultEffectBudget);
    unsigned id = audio->playEffect(huge);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    EXPECT_EQ(backend->decodedEffectBytes(), 5 * kMiB);
}

// Once an effect has ended, by itself or stopped, its sound is as free to go as any other: the
// oldest goes even though a channel played it last
TEST_F(SdlAudioTest, AnEffectThatEndedNoLongerHoldsItsSound) {
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "finished");
        fixtures::TempDir dir;
        const std::string tone = FileUtils::readFile(kTone).value();
        const std::string played = dir.write("played.mp3", tone),
                          later = dir.write("later.mp3", tone);
        unsigned id = audio->playEffect(played);
        if (stopped) audio->stopEffect(id);
        ASSERT_TRUE(within(2.0, [&] { return !audio->isEffectPlaying(id); }));
        const size_t one = backend->decodedEffectBytes();
        backend->effectDuration(later);

        backend->setEffectBudget(one);
        EXPECT_EQ(backend->decodedEffectBytes(), one);
        EXPECT_TRUE(isKept(later));
        EXPECT_FALSE(isKept(played));
        backend->setEffectBudget(0);
    }
}

TEST_F(SdlAudioTest, IdsAreUniqueAndStopByIdStopsOnlyThatInstance) {
    unsigned a = audio->playEffect(kTone, true);
    unsigned b = audio->playEffect(kTone, true);
    unsigned c = audio->playEffect(kTone, true);
    EXPECT_EQ((std::set<unsigned>{a, b, c}).size(), 3u);
    EXPECT_EQ(std::set<unsigned>({a, b, c}).count(0), 0u);

    audio->stopEffect(b);
    EXPECT_TRUE(audio->isEffectPlaying(a));
    EXPECT_FALSE(audio->isEffectPlaying(b));
    EXPECT_TRUE(audio->isEffectPlaying(c));
}

TEST_F(SdlAudioTest, AnOldIdDoesNotStopTheEffectThatNowHasItsChannel) {
    unsigned stopped = audio->playEffect(kTone);
    audio->stopEffect(stopped);
    unsigned next = audio->playEffect(kTone);
    // The new effect may well sit on the channel the old one had, so an id has to stand for one
    // play and not for a channel.
    audio->stopEffect(stopped);
    EXPECT_TRUE(audio->isEffectPlaying(next));
    audio->stopEffect(next);

    // The same again for an effect that ran out by itself instead of being stopped. Two seconds is
    // four times its length, enough for a slow machine.
    unsigned finished = audio->playEffect(kTone);
    ASSERT_TRUE(within(2.0, [&] { return !audio->isEffectPlaying(finished); }));
    unsigned later = audio->playEffect(kTone);
    audio->stopEffect(finished);
    EXPECT_TRUE(audio->isEffectPlaying(later));
}

TEST_F(SdlAudioTest, SixtyFourEffectsPlayTogetherAndOneMoreTakesTheOldestChannel) {
    std::vector<unsigned> ids;
    ids.reserve(SdlAudioBackend::kEffectChannels);
    for (int i = 0; i < SdlAudioBackend::kEffectChannels; ++i)
        ids.push_back(audio->playEffect(kTone, true));
    for (unsigned id : ids) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;

    // The channels are all taken by loops, which do not end by themselves, so this one has to push
    // one out: the first started.
    unsigned extra = audio->playEffect(kTone, true);
    EXPECT_TRUE(audio->isEffectPlaying(extra));
    EXPECT_FALSE(audio->isEffectPlaying(ids.front()));
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_TRUE(audio->isEffectPlaying(ids[i]));

    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(extra));
    for (unsigned id : ids) EXPECT_FALSE(audio->isEffectPlaying(id));
}

// A stopped effect keeps its channel while it fades out, but with every channel busy that one
// makes room for a new effect before any that still plays
TEST_F(SdlAudioTest, WithEveryChannelBusyANewEffectTakesTheOneFadingOut) {
    std::vector<unsigned> ids;
    ids.reserve(SdlAudioBackend::kEffectChannels);
    for (int i = 0; i < SdlAudioBackend::kEffectChannels; ++i)
        ids.push_back(audio->playEffect(kTone, true));
    // Still fading: the mixer has had no time to halt it
    audio->stopEffect(ids[10]);

    unsigned extra = audio->playEffect(kTone, true);
    EXPECT_TRUE(audio->isEffectPlaying(extra));
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(audio->isEffectPlaying(ids[i]), i != 10) << i;
}

TEST_F(SdlAudioTest, PausedEffectsHoldTheirPlaceUntilResumed) {
    unsigned id = audio->playEffect(kTone);
    audio->pauseAllEffects();
    // Longer than the whole effect: paused, it must not have run out
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // A paused effect still counts as playing, unlike paused music, which reports that it is not.
    EXPECT_TRUE(audio->isEffectPlaying(id));

    audio->resumeAllEffects();
    EXPECT_TRUE(within(2.0, [&] { return !audio->isEffectPlaying(id); }));
}

// Every playing effect holds while paused, not only the first, and every one goes on when
// resumed
TEST_F(SdlAudioTest, PauseAllAndResumeAllReachEveryPlayingEffect) {
    std::vector<unsigned> ids;
    ids.reserve(3);
    for (int i = 0; i < 3; ++i) ids.push_back(audio->playEffect(kTone));
    audio->pauseAllEffects();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    for (unsigned id : ids) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;

    audio->resumeAllEffects();
    EXPECT_TRUE(within(2.0, [&] {
        return std::none_of(ids.begin(), ids.end(),
                            [&](unsigned id) { return audio->isEffectPlaying(id); });
    }));
}

TEST_F(SdlAudioTest, TheEffectsVolumeAppliesToPlayingAndLaterEffectsWithTheirGain) {
    // The last argument is the gain. On the mixer's scale of 128, a gain of 0.5 gives 64, and an
    // effects volume of 0.5 halves that to 32.
    unsigned half = audio->playEffect(kTone, true, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(backend->channelVolume(half), 64);
    audio->setEffectsVolume(0.5f);
    EXPECT_EQ(backend->channelVolume(half), 32);
    unsigned full = audio->playEffect(kTone, true);
    EXPECT_EQ(backend->channelVolume(full), 64);
    audio->setEffectsVolume(1.0f);
    // Back at 64, not 128: the gain is kept apart from the effects volume and applied anew at each
    // change.
    EXPECT_EQ(backend->channelVolume(half), 64);
    EXPECT_EQ(backend->channelVolume(full), MIX_MAX_VOLUME);
}

// What leaves the mixer: its loudest sample and how many reached full scale
struct OutputMeter {
    std::atomic<int> peak{0};
    std::atomic<int> atFullScale{0};
    // SDL calls this on its audio thread while the test thread sleeps, hence the atomics. The
    // length is in bytes and a sample takes two, so half of it is the number of samples.
    static void measure(void* meter, Uint8* stream, int length) {
        auto* self = static_cast<OutputMeter*>(meter);
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        int peak = self->peak, full = 0;
        for (int i = 0; i < length / 2; ++i) {
            // Widened to int first, so that -32768 has a positive counterpart.
            peak = std::max(peak, std::abs(int(samples[i])));
            full += samples[i] >= 32767 || samples[i] <= -32767;
        }
        self->peak = peak;
        self->atFullScale += full;
    }
};

// Alone a tone keeps its level; three at once, which add up far past full scale, come out below
// it, as does the music under them
TEST_F(SdlAudioTest, LoudSoundsTogetherStayBelowFullScaleAndOneAloneKeepsItsLevel) {
    const int tonePeak = 15630;  // -6.42 dB, as sox measures the fixture
    OutputMeter alone, together;
    Mix_SetPostMix(&OutputMeter::measure, &alone);
    audio->playEffect(kTone);
    // Shorter than the 500 ms tone, so the measuring ends while it is still sounding.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    // The hook is taken out before the meter is read, and has to be gone before the meter on this
    // stack is.
    Mix_SetPostMix(nullptr, nullptr);
    audio->stopAllEffects();
    EXPECT_NEAR(alone.peak, tonePeak, tonePeak * 0.1);

    audio->playBackgroundMusic(kTone, true);
    Mix_SetPostMix(&OutputMeter::measure, &together);
    for (int i = 0; i < 3; ++i) audio->playEffect(kTone);
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    Mix_SetPostMix(nullptr, nullptr);
    audio->stopBackgroundMusic();
    EXPECT_EQ(together.atFullScale, 0);
    // Four tones at 15630 could add up to 62520, nearly twice full scale. The mix has to stay
    // under about 29490 and still be louder than one tone, so turning everything far down would
    // not pass.
    EXPECT_LT(together.peak, 0.9 * 32767);
    EXPECT_GT(together.peak, alone.peak);
}

// The limiter lets its gain back up once loud sounds end: a lone tone a second after them comes
// out at its own level again
TEST_F(SdlAudioTest, AfterLoudSoundsEndALoneToneIsBackAtItsLevel) {
    const int tonePeak = 15630;
    for (int i = 0; i < 3; ++i) audio->playEffect(kTone);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    audio->stopAllEffects();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    OutputMeter alone;
    Mix_SetPostMix(&OutputMeter::measure, &alone);
    audio->playEffect(kTone);
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_NEAR(alone.peak, tonePeak, tonePeak * 0.05);
}

TEST_F(SdlAudioTest, SoundOffSparesTheClickThatConfirmsIt) {
    unsigned other = audio->playEffect(kTone, true);
    unsigned click = audio->playEffect(kTone, true);
    // The second argument names the effect that keeps its volume while the others go to zero.
    audio->setEffectsVolume(0, click);
    EXPECT_EQ(backend->channelVolume(other), 0);
    EXPECT_EQ(backend->channelVolume(click), MIX_MAX_VOLUME);
    // Later effects are silent
    EXPECT_EQ(backend->channelVolume(audio->playEffect(kTone, true)), 0);
}

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndTakesItsVolume) {
    const int tonePeak = 15630;
    audio->setBackgroundMusicVolume(0.25f);
    audio->playBackgroundMusic(kTone, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Mixed with the same headroom as the effects, which the limiter makes up: a quarter of the
    // tone's level comes out
    OutputMeter quarter;
    Mix_SetPostMix(&OutputMeter::measure, &quarter);
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_NEAR(quarter.peak, tonePeak / 4, tonePeak * 0.02);

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // Played once, the stream ends by itself
    audio->playBackgroundMusic(kTone, false);
    EXPECT_TRUE(within(2.0, [&] { return !audio->isBackgroundMusicPlaying(); }));
}

// A steady tone that never comes near zero: a sine of 0.15 of full scale around 0.3, so a sound
// cut at any moment jumps by at least 0.15. Its period is 200 frames, so the loop has no seam
constexpr int kTonePeriod = 200;
constexpr double kToneCentre = 0.30 * 32767, kToneSwing = 0.15 * 32767;
constexpr double kToneFloor = kToneCentre - kToneSwing, kTonePeak = kToneCentre + kToneSwing;

std::string steadyToneWav(double seconds) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const size_t frames = size_t(seconds * frequency) / kTonePeriod * kTonePeriod;
    std::string samples;
    samples.reserve(frames * size_t(channels) * 2);
    for (size_t f = 0; f < frames; ++f) {
        const double phase = 2 * M_PI * double(f % kTonePeriod) / kTonePeriod;
        const auto value = int16_t(std::lround(kToneCentre + kToneSwing * std::sin(phase)));
        for (int c = 0; c < channels; ++c) {
            samples.push_back(char(value & 0xff));
            samples.push_back(char((value >> 8) & 0xff));
        }
    }
    return wavHeader(samples.size()) + samples;
}

// Every sample that leaves the mixer, written by the audio thread in order
class OutputRecorder {
public:
    OutputRecorder(double seconds, int frequency, int channels)
        : channels_(size_t(channels)), samples_(size_t(seconds * frequency) * channels_) {}
    static void record(void* recorder, Uint8* stream, int length) {
        auto* self = static_cast<OutputRecorder*>(recorder);
        const auto* in = reinterpret_cast<const int16_t*>(stream);
        const size_t at = self->written_;
        const size_t count = std::min(size_t(length) / 2, self->samples_.size() - at);
        std::copy(in, in + count, self->samples_.begin() + long(at));
        self->written_ = at + count;
    }
    // Where the recording stands: what the test does now reaches the output at or after it
    size_t frames() const { return written_ / channels_; }

    // The largest difference between two successive samples of one side
    int largestStep(size_t from, size_t to) const {
        int largest = 0;
        for (size_t f = from + 1; f < to; ++f)
            for (size_t c = 0; c < channels_; ++c)
                largest = std::max(largest, std::abs(at(f, c) - at(f - 1, c)));
        return largest;
    }
    int peak(size_t from, size_t to) const {
        int peak = 0;
        for (size_t f = from; f < to; ++f)
            for (size_t c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(at(f, c)));
        return peak;
    }
    // The first frame from which the level is under `level` on both sides
    size_t firstUnder(double level, size_t from, size_t to) const {
        for (size_t f = from; f < to; ++f)
            if (peak(f, f + 1) < level) return f;
        return to;
    }
    // The first frame from which every sample up to `to` is silent (under -66 dBFS), or `to`
    size_t silentFrom(size_t from, size_t to) const {
        size_t silent = to;
        while (silent > from && peak(silent - 1, silent) <= 16) --silent;
        return silent;
    }

private:
    int at(size_t frame, size_t channel) const { return samples_[frame * channels_ + channel]; }
    size_t channels_;
    std::vector<int16_t> samples_;
    std::atomic<size_t> written_{0};
};

// A stop, a pause or the sound switched off ramps the output down and a resume ramps it back up,
// as heard at the output: no two successive samples differ by more than three times the tone's
// own largest step (0.15 of full scale times 2 pi / 200, 0.0047), where a cut of this tone jumps
// by 0.15 or more; the sound is gone within 20 ms of where it starts to fall, and it comes back
// to its full level
TEST_F(SdlAudioTest, StopsPausesAndResumesRampTheOutputInsteadOfCuttingIt) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const double allowedStep = 3 * kToneSwing * 2 * M_PI / kTonePeriod;
    const auto ms = [&](double milliseconds) { return size_t(milliseconds * frequency / 1000); };
    fixtures::TempDir dir;
    const std::string tone = dir.write("tone.wav", steadyToneWav(2));

    enum class Played { Effect, Music, Both };
    struct Case {
        const char* name;
        Played played;
        std::function<void(AudioEngine*, unsigned effect)> quieten;
        // Null when the sound is gone for good
        std::function<void(AudioEngine*)> bringBack;
    } cases[] = {
        {"an effect stopped by its id", Played::Effect,
         [](AudioEngine* a, unsigned id) { a->stopEffect(id); }, nullptr},
        {"every effect stopped", Played::Effect,
         [](AudioEngine* a, unsigned) { a->stopAllEffects(); }, nullptr},
        {"the music stopped", Played::Music,
         [](AudioEngine* a, unsigned) { a->stopBackgroundMusic(); }, nullptr},
        {"effects paused and resumed", Played::Effect,
         [](AudioEngine* a, unsigned) { a->pauseAllEffects(); },
         [](AudioEngine* a) { a->resumeAllEffects(); }},
        {"the music paused and resumed", Played::Music,
         [](AudioEngine* a, unsigned) { a->pauseBackgroundMusic(); },
         [](AudioEngine* a) { a->resumeBackgroundMusic(); }},
        {"a trip to the background and back", Played::Both,
         [](AudioEngine* a, unsigned) {
             a->pauseBackgroundMusic();
             a->pauseAllEffects();
         },
         [](AudioEngine* a) {
             a->resumeBackgroundMusic();
             a->resumeAllEffects();
         }},
        {"effects switched off and on", Played::Effect,
         [](AudioEngine* a, unsigned) { a->setEffectsVolume(0); },
         [](AudioEngine* a) { a->setEffectsVolume(1); }},
        {"the music switched off and on", Played::Music,
         [](AudioEngine* a, unsigned) { a->setBackgroundMusicVolume(0); },
         [](AudioEngine* a) { a->setBackgroundMusicVolume(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Together, each at half, they make the tone at its level
        const float share = c.played == Played::Both ? 0.5f : 1.0f;
        audio->setBackgroundMusicVolume(share);
        unsigned effect = 0;
        if (c.played != Played::Music) effect = audio->playEffect(tone, true, 1, 0, share);
        if (c.played != Played::Effect) audio->playBackgroundMusic(tone, true);
        // The start is not ramped: recorded from when the tone is steady
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        OutputRecorder recorder(3, frequency, channels);
        Mix_SetPostMix(&OutputRecorder::record, &recorder);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const size_t quietened = recorder.frames();
        c.quieten(audio, effect);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const size_t broughtBack = recorder.frames();
        if (c.bringBack) c.bringBack(audio);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.bringBack ? 150 : 0));
        Mix_SetPostMix(nullptr, nullptr);
        const size_t end = recorder.frames();

        ASSERT_NEAR(recorder.peak(0, quietened), kTonePeak, 0.05 * kTonePeak);
        EXPECT_LE(recorder.largestStep(0, end), allowedStep);
        const size_t falls = recorder.firstUnder(0.9 * kToneFloor, quietened, broughtBack);
        const size_t silent = recorder.silentFrom(quietened, broughtBack);
        EXPECT_LE(silent - falls, ms(20)) << "fell at " << falls << ", silent at " << silent;
        // Within two of the mixer's 1024-frame buffers and the ramp
        EXPECT_LE(silent - quietened, 2048 + ms(20));
        if (c.bringBack) {
            EXPECT_NEAR(recorder.peak(end - ms(50), end), kTonePeak, 0.05 * kTonePeak);
        }
        audio->stopAllEffects();
        audio->stopBackgroundMusic();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// What callers ask right after a stop is answered at once, and a new effect started at that
// moment is heard at its full level while the stopped one fades beside it
TEST_F(SdlAudioTest, AfterAStopTheEngineAnswersAtOnceAndANewEffectPlaysInFull) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    fixtures::TempDir dir;
    const std::string tone = dir.write("tone.wav", steadyToneWav(2));
    const unsigned stopped = audio->playEffect(tone, true);
    audio->playBackgroundMusic(tone, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    audio->stopEffect(stopped);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isEffectPlaying(stopped));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    const unsigned next = audio->playEffect(tone, true);
    EXPECT_NE(next, stopped);
    EXPECT_TRUE(audio->isEffectPlaying(next));
    audio->stopEffect(stopped);
    EXPECT_TRUE(audio->isEffectPlaying(next));

    OutputRecorder recorder(1, frequency, channels);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Mix_SetPostMix(&OutputRecorder::record, &recorder);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Mix_SetPostMix(nullptr, nullptr);
    // The new one alone, at the tone's level: not faded with the other, nor added to it
    EXPECT_NEAR(recorder.peak(0, recorder.frames()), kTonePeak, 0.05 * kTonePeak);

    // Faded out, the stopped sounds are halted and free their channel and the music stream
    audio->stopEffect(next);
    EXPECT_TRUE(within(0.1, [] { return Mix_Playing(-1) == 0 && !Mix_PlayingMusic(); }));
}

}  // namespace
