#include <gmock/gmock.h>

#include "tests/bridge/EmbeddedJvm.h"
#include "tests/bridge/ScriptedHost.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

// The play scene under whatever banner height the host answers
class BannerHostTest : public PlayAreaFixture {
protected:
    JNIEnv* env = bridgetest::EmbeddedJvm::start(ABC_TEST_CLASS_PATH);
    bridgetest::ScriptedHost host{env};
};

TEST_F(BannerHostTest, AnyAnswerLeavesALevelThatCanBeFinished) {
    const float frameHeight = 768;
    const float most = frameHeight * kMostBannerShare;
    struct Case {
        const char* answer;
        float layerScaleY;
    } cases[] = {
        {"90", 1 - 90 / frameHeight},
        {"99999999999999999999", 1 - most / frameHeight},
        {"2000", 1 - most / frameHeight},
        {"768", 1 - most / frameHeight},
        {"-500", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        gameState().Device_Resosultion_Height = frameHeight;
        host.answer("bannerHeight", c.answer);
        open(5);
        EXPECT_NEAR(play->getScaleY(), c.layerScaleY, 0.01f);
        const std::vector<std::string> phases = playWithLevelPlayer(5);
        EXPECT_EQ(phases.size(), 5u);
        EXPECT_TRUE(play->view().isFinished());
    }
    // The host asks every second; a wrong answer is told once, not every time
    EXPECT_EQ(std::count_if(harness_.logLines().begin(), harness_.logLines().end(),
                            [](const std::string& line) {
                                return line.find("banner height") != std::string::npos;
                            }),
              1);
}

// The height the layout takes from the host's answer, frame by frame, with nothing drawn
class BannerHeightHostTest : public ::testing::Test {
protected:
    BannerHeightHostTest() { installGameApplication(std::make_unique<GameApplication>()); }

    JNIEnv* env = bridgetest::EmbeddedJvm::start(ABC_TEST_CLASS_PATH);
    bridgetest::ScriptedHost host{env};
};

TEST_F(BannerHeightHostTest, TheAnswerIsHeldToAThirdOfTheFrameAndToNoLessThanNothing) {
    struct Case {
        const char* answer;
        float frameHeight;
        int height;
    } cases[] = {
        // A third of 768 is 256
        {"255", 768, 255},
        {"256", 768, 256},
        {"257", 768, 256},
        {"0", 768, 0},
        {"-1", 768, 0},
        // A third of 600 is 200; of 100, 33 whole pixels
        {"199", 600, 199},
        {"200", 600, 200},
        {"201", 600, 200},
        {"33", 100, 33},
        {"34", 100, 33},
        // Before a launch there is no frame: only the floor holds
        {"5000", 0, 5000},
        {"-1", 0, 0},
    };
    fixtures::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameHeight) + " " + c.answer);
        gameState().Device_Resosultion_Height = c.frameHeight;
        host.answer("bannerHeight", c.answer);
        EXPECT_EQ(bannerHeightForLayout(), c.height);
    }
    // Told once, at the first answer out of range
    ASSERT_EQ(log.countContaining("banner height"), 1u);
    EXPECT_EQ(log.countContaining("banner height 257 is outside 0..256"), 1u);
}

}  // namespace
