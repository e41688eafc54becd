#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "game/MainScreen.h"
#include "tests/fixtures/engine/ScopedFileSizeLimit.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The game's launch, its loading screen to the menu and a trip to the background (which writes
// the settings), over a settings file that is broken or cannot be written
class FaultySettingsTest : public GameFixture {
protected:
    std::string settingsFile() const { return UserDefault::getInstance()->filePath(); }
    void writeSettings(const std::string& text) const {
        std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << text;
    }
    void launchToMenuAndBack() {
        UserDefault::getInstance()->reset();
        launch();
        ASSERT_TRUE(harness_.advanceUntil([&] { return screen<MainScreen>() != nullptr; }, 70));
        Director::getInstance()->enterBackground();
        Director::getInstance()->enterForeground();
        harness_.advance(1);
        EXPECT_NE(screen<MainScreen>(), nullptr);
    }
    bool logged(const std::string& text) const {
        for (const std::string& line : harness_.logLines())
            if (line.find(text) != std::string::npos &&
                line.find(settingsFile()) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(FaultySettingsTest, ABrokenFileReadsAsAFirstLaunchAndIsWrittenAfreshWithBothKeys) {
    struct Case {
        const char* what;
        std::string text;
        const char* logLine;
    };
    const Case cases[] = {
        {"garbage", "\x89PNG\r\n\x1a\n settings?", "is corrupt"},
        {"empty", "", "is empty"},
        {"truncated", R"({"FirstTimeRateUs": true, "AdSc)", "is corrupt"},
        {"not an object", R"([true, 1.0])", "is corrupt"},
        {"nul bytes", std::string(64, '\0'), "is corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameState().RateUsManage = false;
        writeSettings(c.text);
        launchToMenuAndBack();
        EXPECT_FALSE(gameState().RateUsManage);
        EXPECT_TRUE(logged(c.logLine));

        nlohmann::json written =
            nlohmann::json::parse(FileUtils::readFile(settingsFile()).value_or(""), nullptr, false);
        EXPECT_EQ(written,
                  nlohmann::json::parse(R"({"AdScaleRatio": 1.0, "FirstTimeRateUs": true})"));
        harness_.clearLog();
    }
}

// Root may write anywhere, so a full disk stands in for a read-only data directory: every write
// past the first byte fails
TEST_F(FaultySettingsTest, AnUnwritableDataDirectoryKeepsTheOldFileAndTheKeyItHad) {
    const std::string old = R"({"AdScaleRatio": 0.5, "FirstTimeRateUs": true})";
    writeSettings(old);
    {
        fixtures::ScopedFileSizeLimit diskFull(1);
        launchToMenuAndBack();
    }
    EXPECT_TRUE(gameState().RateUsManage) << "the key the old file had was lost";
    EXPECT_TRUE(logged("cannot write"));
    // Each failed save says what it leaves unsaved
    EXPECT_TRUE(logged("not saved at launch"));
    EXPECT_TRUE(logged("not saved on going to the background"));
    EXPECT_EQ(FileUtils::readFile(settingsFile()), old);
    EXPECT_FLOAT_EQ(UserDefault::getInstance()->getFloatForKey("AdScaleRatio"), 1.0f);
}

TEST_F(FaultySettingsTest, ASettingsFileOrDataDirectoryInTheWayGivesDefaultsAndRunsOn) {
    struct Case {
        const char* what;
        // Puts something in the way and returns the data directory to use
        std::function<std::string(const std::string& dir)> block;
        const char* logLine;
    };
    const Case cases[] = {
        {"the settings file is a directory",
         [](const std::string& dir) {
             fs::create_directories(dir + "/" + UserDefault::kFileName);
             return dir;
         },
         "not a regular file"},
        {"the data directory is a file",
         [](const std::string& dir) {
             std::ofstream(dir + "/data") << "not a directory";
             return dir + "/data";
         },
         "no settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameState().RateUsManage = false;
        FileUtils::getInstance()->setWritablePath(c.block(harness_.dataDir()));
        launchToMenuAndBack();
        EXPECT_FALSE(gameState().RateUsManage);
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_TRUE(logged("cannot write"));
        // What the game set stays in memory for the rest of the run
        EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("FirstTimeRateUs"));
        FileUtils::getInstance()->setWritablePath(harness_.dataDir());
        harness_.clearLog();
    }
}

}  // namespace
