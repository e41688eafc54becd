#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/audio/SoundLength.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "tests/assets/AssetManifest.h"

namespace {

using engine::SdlAudioBackend;

// The first MPEG audio frame header, after an ID3v2 tag if there is one
struct FrameHeader {
    bool found = false;
    int version = 0;  // 1 for MPEG-1
    int layer = 0;
    int bitrateKbps = 0;
    int sampleRate = 0;
    bool mono = false;
};

// Returns a header with found still false when the file cannot be read or holds no sync pattern,
// so callers test found before the other fields.
FrameHeader firstFrame(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    size_t at = 0;
    if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
        // The tag's size is stored with seven bits to a byte, and its own ten-byte header is not
        // counted. Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the search starts at byte 267.
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    }
    for (; at + 4 <= b.size(); ++at) {
        // A frame begins with eleven set bits: a full 0xff and the top three bits of the next
        // byte.
        if (b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0) continue;
        static const int kBitratesV1L3[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                              112, 128, 160, 192, 224, 256, 320, 0};
        static const int kRatesV1[4] = {44100, 48000, 32000, 0};
        FrameHeader h;
        h.found = true;
        // Version bits 3 mean MPEG-1; anything else is reported as 2, which is enough to fail the
        // check.
        h.version = ((b[at + 1] >> 3) & 3) == 3 ? 1 : 2;
        // The layer is stored in reverse: bits 01 give 4 - 1 = 3, Layer III.
        h.layer = 4 - ((b[at + 1] >> 1) & 3);
        // The tables hold MPEG-1 Layer III values, so bit rate and sample rate mean something only
        // when version is 1 and layer is 3. A third byte of 0x50 has index 5, which is 64 kbit/s;
        // indexes without a fixed rate give 0.
        h.bitrateKbps = kBitratesV1L3[b[at + 2] >> 4];
        h.sampleRate = kRatesV1[(b[at + 2] >> 2) & 3];
        h.mono = (b[at + 3] >> 6) == 3;
        return h;
    }
    return {};
}

// The samples of a decoded effect as floats, in the mixer's own output format
struct Decoded {
    std::vector<float> samples;  // interleaved
    int rate = 0;
    int channels = 0;
};

// Samples stay empty when the file does not load or the mixer's format is neither float nor signed
// 16-bit, so callers assert on that before measuring.
Decoded decode(const std::string& path) {
    Decoded d;
    Uint16 format = 0;
    Mix_QuerySpec(&d.rate, &format, &d.channels);
    std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk(Mix_LoadWAV(path.c_str()),
                                                           Mix_FreeChunk);
    if (!chunk) return d;
    if (format == AUDIO_F32SYS) {
        const float* p = reinterpret_cast<const float*>(chunk->abuf);
        d.samples.assign(p, p + chunk->alen / sizeof(float));
    } else if (format == AUDIO_S16SYS) {
        const Sint16* p = reinterpret_cast<const Sint16*>(chunk->abuf);
        // alen counts bytes, two to a sample; dividing by 32768 brings the values into the range
        // from -1 up to just under 1.
        for (Uint32 i = 0; i < chunk->alen / 2; ++i) d.samples.push_back(p[i] / 32768.0f);
    }
    return d;
}

// RMS over the 50 ms windows that are within 40 dB of the loudest: how loud it sounds
double activeRms(const Decoded& d) {
    // A twentieth of a second over all channels: 44100 Hz in stereo gives 4410 samples. A shorter
    // rest at the end is left out, and a sound shorter than one window gives 0.
    const size_t window = size_t(d.rate * d.channels / 20);
    std::vector<double> rms;
    for (size_t i = 0; i + window <= d.samples.size(); i += window) {
        double sum = 0;
        for (size_t j = i; j < i + window; ++j) sum += double(d.samples[j]) * d.samples[j];
        rms.push_back(std::sqrt(sum / window));
    }
    if (rms.empty()) return 0;
    double loudest = *std::max_element(rms.begin(), rms.end());
    double sum = 0;
    int n = 0;
    for (double r : rms) {
        // 40 dB is a factor of 100 in amplitude. Leaving out quieter windows keeps pauses and
        // fading tails from making a sound seem softer than it is.
        if (r > loudest / 100) sum += r * r, ++n;
    }
    return std::sqrt(sum / n);
}

double toDb(double v) {
    // The floor keeps silence from reaching the logarithm of zero; it comes out as -180 dB.
    return 20 * std::log10(std::max(v, 1e-9));
}

std::vector<std::string> allSounds() {
    std::vector<std::string> names;
    for (const auto& s : assets::kSounds) {
        for (const auto& n : assets::expand(s.names)) names.push_back(n);
    }
    return names;
}

// The real mixer on SDL's dummy driver decodes exactly as the game's backend does
struct AssetSounds : ::testing::Test {
    // release hands the backend over to the raw static pointer, so the tear-down has to delete it.
    static void SetUpTestSuite() { backend = SdlAudioBackend::create("dummy").release(); }
    static void TearDownTestSuite() {
        delete backend;
        backend = nullptr;
    }
    void SetUp() override { ASSERT_NE(backend, nullptr) << "no dummy audio device"; }

    // Music streams and may last past an effect's limit, so the mixer's music stream measures it
    static double seconds(const std::string& name) {
        const std::string path = assets::kAssetDir + name;
        if (name != kMusic) return backend->effectDuration(path);
        std::unique_ptr<Mix_Music, void (*)(Mix_Music*)> music(Mix_LoadMUS(path.c_str()),
                                                               Mix_FreeMusic);
        return music ? Mix_MusicDuration(music.get()) : 0;
    }

    static constexpr const char* kMusic = "bgm.mp3";

    static SdlAudioBackend* backend;
};

SdlAudioBackend* AssetSounds::backend = nullptr;

TEST_F(AssetSounds, EverySoundDecodesThroughTheAudioBackendWithinItsLimit) {
    int count = 0;
    for (const auto& s : assets::kSounds) {
        for (const std::string& name : assets::expand(s.names)) {
            double d = seconds(name);
            EXPECT_GT(d, 0.02) << name << " is missing or does not decode";
            // The length the limit is checked on, from the headers alone, is never shorter than
            // the decoded one, and longer only by the Info frame and the encoder's padding
            const double fromHeaders =
                engine::SoundLength::read(assets::kAssetDir + name, 1e9).seconds;
            EXPECT_GE(fromHeaders, d - 0.001) << name;
            EXPECT_LE(fromHeaders, d + 0.1) << name;
            if (s.maxSeconds > 0) {
                EXPECT_LE(d, s.maxSeconds) << name;
            }
            ++count;
        }
    }
    EXPECT_EQ(count, 112);
}

TEST_F(AssetSounds, ChatterLastsAboutAsLongAsTheGameKeepsItBusy) {
    for (size_t i = 0; i < assets::kChatterSeconds.size(); ++i) {
        // The files are numbered from 1 and the list from 0, so entry 0 belongs to funny1.mp3.
        std::string name = "funny" + std::to_string(i + 1) + ".mp3";
        EXPECT_NEAR(seconds(name), assets::kChatterSeconds[i], 0.06) << name;
    }
}

TEST_F(AssetSounds, BackgroundMusicRunsBetweenThirtyAndNinetySeconds) {
    double d = seconds(kMusic);
    EXPECT_GE(d, 30);
    EXPECT_LE(d, 90);
}

TEST_F(AssetSounds, EveryFileIsMonoMp3At44100HertzAndSixtyFourToNinetySixKbits) {
    for (const std::string& name : allSounds()) {
        FrameHeader h = firstFrame(assets::kAssetDir + name);
        ASSERT_TRUE(h.found) << name;
        EXPECT_EQ(h.version, 1) << name;
        EXPECT_EQ(h.layer, 3) << name;
        EXPECT_EQ(h.sampleRate, 44100) << name;
        EXPECT_TRUE(h.mono) << name;
        EXPECT_GE(h.bitrateKbps, 64) << name;
        EXPECT_LE(h.bitrateKbps, 96) << name;
    }
}

// Nothing clips, nothing starts late, and nothing is much louder than the rest
TEST_F(AssetSounds, LevelsAreEvenStartsAreImmediateAndNothingClips) {
    std::vector<std::pair<double, std::string>> loudness;
    for (const std::string& name : allSounds()) {
        Decoded d = decode(assets::kAssetDir + name);
        ASSERT_FALSE(d.samples.empty()) << name;
        float peak = 0;
        for (float v : d.samples) peak = std::max(peak, std::abs(v));
        EXPECT_LT(peak, 0.99f) << name << " clips";
        // Within 60 ms, room for a decoder's own delay, the sound is under way (30 dB below its
        // peak at most: a soft f or h begins a word quietly)
        size_t head = size_t(d.rate * d.channels * 0.06);
        float early = 0;
        for (size_t i = 0; i < std::min(head, d.samples.size()); ++i) {
            early = std::max(early, std::abs(d.samples[i]));
        }
        EXPECT_GT(early, peak * 0.03f) << name << " starts with silence";
        // The whoosh is left out because it must be far quieter than the rest to be played twelve
        // at a time.
        if (name != "swipeup.mp3") loudness.push_back({toDb(activeRms(d)), name});
    }
    std::sort(loudness.begin(), loudness.end());
    // The list is sorted by loudness first, so its middle entry is the median, which one odd file
    // can hardly shift. Each sound may then lie up to 6 dB, about a factor of two in amplitude, to
    // either side.
    double median = loudness[loudness.size() / 2].first;
    for (const auto& [db, name] : loudness) EXPECT_NEAR(db, median, 6.0) << name;
}

// Twelve copies of the hatch whoosh start together: together they still must not clip
TEST_F(AssetSounds, TwelveHatchWhooshesTogetherStayBelowFullScale) {
    Decoded d = decode(assets::kAssetDir + "swipeup.mp3");
    ASSERT_FALSE(d.samples.empty());
    float peak = 0;
    for (float v : d.samples) peak = std::max(peak, std::abs(v));
    // Copies that start together peak at the same moment, so their peaks simply add up: one copy
    // may reach 1.05 / 12 = 0.0875.
    EXPECT_LE(peak * 12, 1.05f);
}

}  // namespace
