/*
 * Plays level 5 through under five banner heights answered by a scripted Java host. The expected
 * vertical scale is one minus the banner's share of the 768-high frame: 90 gives about 0.883, a
 * height above the cap is cut to the cap, and a negative one leaves the scale at 1.
 */
#include <gmock/gmock.h>

#include "tests/bridge/EmbeddedJvm.h"
#include "tests/bridge/ScriptedHost.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

// The play scene under whatever banner height the host answers
class BannerHostTest : public PlayAreaFixture {
protected:
    // Declared before the host, which is built from it, since members are initialised in
    // declaration order.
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
        Device_Resosultion_Height = frameHeight;
        host.answer("bannerHeight", c.answer);
        open(5);
        EXPECT_NEAR(play->getScaleY(), c.layerScaleY, 0.01f);
        const std::vector<std::string> phases = playWithLevelPlayer(5);
        EXPECT_EQ(phases.size(), 5u);
        EXPECT_TRUE(play->isFinished());
    }
    // The host asks every second; a wrong answer is told once, not every time
    EXPECT_EQ(std::count_if(harness_.logLines().begin(), harness_.logLines().end(),
                            [](const std::string& line) {
                                // Nothing in the loop clears the log, so this counts over all five
                                // cases together.
                                return line.find("banner height") != std::string::npos;
                            }),
              1);
}

}  // namespace
