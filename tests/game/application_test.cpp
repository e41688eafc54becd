#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/jni/AppInitEntry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/MainScreen.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

class ApplicationTest : public GameFixture {};

TEST_F(ApplicationTest, BackgroundAndForegroundKeepTheMusicVolume) {
    for (bool musicOff : {false, true}) {
        SCOPED_TRACE(musicOff ? "music off" : "music on");
        gameState().isMusicOnOff = musicOff;
        launch();
        runScreen<MainScreen>();
        const float volume = AudioEngine::getInstance()->getBackgroundMusicVolume();
        EXPECT_FLOAT_EQ(volume, musicOff ? 0.0f : 0.2f);
        harness_.audio().clear();

        Director::getInstance()->enterBackground();
        EXPECT_FALSE(Director::getInstance()->isAnimating());
        const double frozen = harness_.time();
        harness_.advance(5);
        EXPECT_EQ(harness_.time(), frozen);
        Director::getInstance()->enterForeground();
        harness_.advanceFrames(1);

        std::vector<std::string> names;
        for (const auto& c : harness_.audioCalls()) names.push_back(c.name);
        EXPECT_EQ(names, (std::vector<std::string>{"pauseMusic", "pauseAllEffects", "resumeMusic",
                                                   "resumeAllEffects"}));
        EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), volume);
    }
}

// The launch writes the settings file at once, so an app killed before it first goes to the
// background still leaves one with the ad scale in it
TEST_F(ApplicationTest, TheLaunchWritesTheSettingsFileAtOnce) {
    const std::string file = UserDefault::getInstance()->filePath();
    // Makes sure that the file read below was written by this launch.
    ASSERT_FALSE(FileUtils::readFile(file).has_value());
    launch();
    // With exceptions off, a missing or broken file parses to a discarded value, which the object
    // check turns into a plain failure.
    const nlohmann::json written =
        nlohmann::json::parse(FileUtils::readFile(file).value_or(""), nullptr, false);
    ASSERT_TRUE(written.is_object());
    // The fallback of 0.0 differs from the expected 1.0, so a missing key fails too.
    EXPECT_EQ(written.value(kAdScaleRatioKey, 0.0), 1.0);
}

// The music comes back whether its switch is on or off; off, it plays on silent
TEST_F(ApplicationTest, GetBannerHeightRestartsMusicThatStopped) {
    launch();
    for (bool musicOff : {false, true}) {
        SCOPED_TRACE(musicOff ? "music off" : "music on");
        runScreen<MainScreen>();
        if (musicOff) harness_.tap(centre(screen<MainScreen>()->musicButton));
        AudioEngine* audio = AudioEngine::getInstance();
        audio->stopBackgroundMusic();
        harness_.audio().clear();
        Layer* layer = Layer::create();
        harness_.runningScene()->addChild(layer);
        viewScale(layer);
        const auto restarts = audioCalls("playMusic");
        ASSERT_EQ(restarts.size(), 1u);
        EXPECT_EQ(restarts[0].file, "bgm.mp3");
        EXPECT_TRUE(restarts[0].loop);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), musicOff ? 0.0f : 0.2f);
        // Without a host the banner is 0 pixels high: the layer keeps its full height
        harness_.advance(3);
        EXPECT_FLOAT_EQ(layer->getScaleY(), 1.0f);
        EXPECT_EQ(audioCalls("playMusic").size(), 1u);
    }
}

// An application that notes when it is deleted
class DeletionProbe : public GameApplication {
public:
    explicit DeletionProbe(bool* deleted) : deleted_(deleted) {}
    ~DeletionProbe() override { *deleted_ = true; }

private:
    // Points at a flag in the test, which must outlive the probe because the destructor writes
    // through it.
    bool* deleted_;
};

TEST_F(ApplicationTest, SecondAppInitReplacesTheFirstApplication) {
    bool firstDeleted = false;
    installGameApplication(std::make_unique<DeletionProbe>(&firstDeleted));
    // Kept only to compare addresses; the object is expected to be gone after the next call.
    GameApplication* first = gameApplication();
    abcAppInit(nullptr);
    EXPECT_TRUE(firstDeleted) << "the first application was kept alive";
    EXPECT_NE(gameApplication(), nullptr);
    EXPECT_NE(gameApplication(), first);
    // The engine's own instance pointer must follow the replacement, and destroying the first
    // application must not leave it cleared or stale.
    EXPECT_EQ(Application::getInstance(), gameApplication());
}

}  // namespace
