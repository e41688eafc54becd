#include "engine/audio/AudioEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/testing/RecordingAudioBackend.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/ScopedFileUtils.h"
#include "tests/fixtures/engine/TempDir.h"

namespace engine {
namespace {

using fixtures::LogCapture;
using fixtures::ScopedFileUtils;
using fixtures::TempDir;
using Call = RecordingAudioBackend::Call;

// A backend whose files never decode, to see the engine report it
class UndecodableBackend : public RecordingAudioBackend {
public:
    using RecordingAudioBackend::RecordingAudioBackend;
    // The second string is dropped and an empty one passed on, while the file name still reaches
    // the recorder. The recorder's result goes back to the engine as it is.
    bool playMusic(const std::string& file, const std::string&, bool loop) override {
        return RecordingAudioBackend::playMusic(file, "", loop);
    }
    bool playEffect(unsigned id, const std::string& file, const std::string&, bool loop,
                    float pitch, float pan, float gain) override {
        return RecordingAudioBackend::playEffect(id, file, "", loop, pitch, pan, gain);
    }
};

class AudioEngineTest : public ::testing::Test {
protected:
    AudioEngineTest() {
        assets.write("pop.mp3", "not decoded by the recording backend");
        assets.write("bgm.mp3", "music");
        // The clock reads the fixture's field at the time of a call, so a test sets the time of
        // later calls by assigning to now.
        audio->setBackend(std::make_unique<RecordingAudioBackend>([this] { return now; }));
        audio->setBackgroundMusicVolume(1);
        audio->setEffectsVolume(1);
        // Setting the volumes reaches the recorder too. Clearing it here lets tests index calls()
        // from 0 with their own first request.
        recorder()->clear();
    }
    // The recorder's clock points into this fixture, so it must leave the shared engine while the
    // fixture's members still exist.
    ~AudioEngineTest() override { audio->setBackend(nullptr); }

    // The cast holds only while a recorder or a class derived from it is installed, so don't use
    // the result after setBackend(nullptr).
    RecordingAudioBackend* recorder() {
        return static_cast<RecordingAudioBackend*>(audio->getBackend());
    }

    TempDir assets;
    // Must stay below assets, whose path it takes: members are initialized in the order of
    // declaration.
    ScopedFileUtils scoped{assets.path(), assets.path()};
    AudioEngine* audio = AudioEngine::getInstance();
    double now = 0;
};

TEST_F(AudioEngineTest, EffectIdsAreNonZeroAndUniqueWithAndWithoutFilesOrBackend) {
    std::set<unsigned> ids;
    for (int i = 0; i < 300; ++i) {
        // The last 100 requests have no backend. Missing files come at every multiple of 50, four
        // times before the switch and twice after it, so both kinds of failure also meet.
        if (i == 200) audio->setBackend(nullptr);
        unsigned id = audio->playEffect(i % 50 ? "pop.mp3" : "missing.mp3");
        EXPECT_NE(id, 0u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 300u);
}

TEST_F(AudioEngineTest, RecordsEveryCallWithItsGameTimeAndArguments) {
    audio->playBackgroundMusic("bgm.mp3", true);
    now = 1.5;
    unsigned id = audio->playEffect("pop.mp3", false, 1.25f, -0.5f, 0.75f);
    now = 2.25;
    audio->setEffectsVolume(0.5f);
    audio->stopEffect(id);
    now = 3;
    audio->pauseBackgroundMusic();
    audio->stopAllEffects();

    const std::vector<Call>& calls = recorder()->calls();
    // An assertion that ends the test here keeps the indexing below within bounds.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].time, 0);
    EXPECT_EQ(calls[0].name, "playMusic");
    EXPECT_EQ(calls[0].file, "bgm.mp3");
    EXPECT_TRUE(calls[0].loop);

    EXPECT_EQ(calls[1].time, 1.5);
    EXPECT_EQ(calls[1].name, "playEffect");
    EXPECT_EQ(calls[1].file, "pop.mp3");
    EXPECT_EQ(calls[1].id, id);
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[1].pitch, 1.25f);
    EXPECT_EQ(calls[1].pan, -0.5f);
    // The same field holds the gain of an effect and, further down, the volume that was set.
    EXPECT_EQ(calls[1].value, 0.75f);

    EXPECT_EQ(calls[2].time, 2.25);
    EXPECT_EQ(calls[2].name, "setEffectsVolume");
    EXPECT_EQ(calls[2].value, 0.5f);
    EXPECT_EQ(calls[3].name, "stopEffect");
    EXPECT_EQ(calls[3].id, id);
    EXPECT_EQ(calls[4].time, 3);
    EXPECT_EQ(calls[4].name, "pauseMusic");
    EXPECT_EQ(calls[5].name, "stopAllEffects");
}

TEST_F(AudioEngineTest, StopByIdStopsOnlyThatEffect) {
    // Both effects play the same file, so only the id can tell them apart.
    unsigned first = audio->playEffect("pop.mp3", true);
    unsigned second = audio->playEffect("pop.mp3", true);
    EXPECT_TRUE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));

    audio->stopEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));

    // Stopping again, or an id never handed out, changes nothing
    audio->stopEffect(first);
    audio->stopEffect(0);
    EXPECT_TRUE(audio->isEffectPlaying(second));

    unsigned third = audio->playEffect("pop.mp3");
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
    EXPECT_FALSE(audio->isEffectPlaying(third));
}

TEST_F(AudioEngineTest, AMissingFileLogsItsNameAndReachesTheBackendWithoutAPath) {
    unsigned playing = audio->playEffect("pop.mp3", true);
    // Capture starts after the good effect, leaving just the lines caused by missing files.
    LogCapture log;
    unsigned missing = audio->playEffect("sounds/nothing.mp3");
    audio->playBackgroundMusic("no-music.mp3");
    // Asking again, as every tap on a button does, logs nothing more
    audio->playEffect("sounds/nothing.mp3");

    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.countContaining("sounds/nothing.mp3"), 1u);
    EXPECT_EQ(log.countContaining("no-music.mp3"), 1u);
    EXPECT_NE(missing, 0u);
    EXPECT_FALSE(audio->isEffectPlaying(missing));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // The game's request is still visible to tests
    const std::vector<Call>& calls = recorder()->calls();
    // The repeated request is recorded as the fourth call although it logged nothing: one effect
    // that plays, two requests for the missing effect and one for the missing music.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].file, "sounds/nothing.mp3");
    EXPECT_EQ(calls[1].id, missing);
    EXPECT_EQ(calls[2].file, "no-music.mp3");

    audio->stopEffect(missing);
    EXPECT_TRUE(audio->isEffectPlaying(playing));
}

TEST_F(AudioEngineTest, AFileTheBackendCannotDecodeIsLoggedOnce) {
    audio->setBackend(std::make_unique<UndecodableBackend>([this] { return now; }));
    LogCapture log;
    // The file exists in the temporary directory, so the log line must come from the backend's
    // failure to play it, not from the search for its name.
    unsigned id = audio->playEffect("pop.mp3");
    audio->playBackgroundMusic("bgm.mp3");
    EXPECT_NE(id, 0u);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.countContaining("pop.mp3"), 1u);
    EXPECT_EQ(log.countContaining("bgm.mp3"), 1u);
}

// The click that confirms sound off is named to the backend, so it is the one left playing
TEST_F(AudioEngineTest, SoundOffNamesTheEffectItSpares) {
    unsigned other = audio->playEffect("pop.mp3", true);
    unsigned click = audio->playEffect("pop.mp3");
    audio->setEffectsVolume(0, click);
    audio->setEffectsVolume(1);

    const std::vector<Call>& calls = recorder()->calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].name, "setEffectsVolume");
    EXPECT_EQ(calls[2].value, 0);
    EXPECT_EQ(calls[2].id, click);
    EXPECT_NE(calls[2].id, other);
    // Without one named, none is spared
    EXPECT_EQ(calls[3].value, 1);
    EXPECT_EQ(calls[3].id, 0u);
}

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndStops) {
    struct Step {
        void (*act)(AudioEngine*);
        bool playing;
    } steps[] = {
        {[](AudioEngine* a) { a->playBackgroundMusic("bgm.mp3", true); }, true},
        {[](AudioEngine* a) { a->pauseBackgroundMusic(); }, false},
        {[](AudioEngine* a) { a->resumeBackgroundMusic(); }, true},
        {[](AudioEngine* a) { a->stopBackgroundMusic(); }, false},
        {[](AudioEngine* a) { a->playBackgroundMusic("bgm.mp3"); }, true},
    };
    // Steps build on each other: resuming needs the pause before it, and the last one shows that
    // music can start again after a stop.
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].act(audio);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), steps[i].playing);
    }
}

TEST_F(AudioEngineTest, VolumesAreKeptBetweenZeroAndOneAndHandedToANewBackend) {
    // Values outside the range go to the nearer end, so 2 becomes 1 and -1 becomes 0. NaN has no
    // nearer end, as it compares false with both, and must give 0.
    struct Case {
        float given, kept;
    } cases[] = {{0.25f, 0.25f}, {2, 1}, {-1, 0}, {std::nanf(""), 0}, {0, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        audio->setEffectsVolume(c.given);
        audio->setBackgroundMusicVolume(c.given);
        EXPECT_EQ(audio->getEffectsVolume(), c.kept);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.kept);
        // The music volume is set last, so this looks at the latest call and not at the one for
        // effects.
        EXPECT_EQ(recorder()->calls().back().value, c.kept);
    }

    // Two different values make a mix-up of music and effects visible in the new backend.
    audio->setEffectsVolume(0.5f);
    audio->setBackgroundMusicVolume(0.25f);
    audio->setBackend(std::make_unique<RecordingAudioBackend>([this] { return now; }));
    // The calls are fetched after the swap, because recorder() returns whichever backend is
    // installed at that moment.
    const std::vector<Call>& calls = recorder()->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "setMusicVolume");
    EXPECT_EQ(calls[0].value, 0.25f);
    EXPECT_EQ(calls[1].name, "setEffectsVolume");
    EXPECT_EQ(calls[1].value, 0.5f);
}

}  // namespace
}  // namespace engine
