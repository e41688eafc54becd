#include <gmock/gmock.h>

#include "game/MainScreen.h"
#include "tests/bridge/EmbeddedJvm.h"
#include "tests/bridge/ScriptedHost.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SceneTour.h"

using namespace engine;

namespace {

// The game over a host that fails it: every method throwing, or every answer slow
class FaultyHostTest : public GameFixture {
protected:
    void TearDown() override {
        EXPECT_FALSE(env->ExceptionCheck()) << "a host exception was left pending";
        EXPECT_THAT(bridgetest::EmbeddedJvm::takeOutput(),
                    ::testing::Not(::testing::HasSubstr(bridgetest::EmbeddedJvm::kJniWarning)));
    }

    // Game time from the launch to the menu
    double launchToMenu() {
        const double start = harness_.time();
        launch();
        EXPECT_TRUE(harness_.advanceUntil([&] { return screen<MainScreen>() != nullptr; }, 70));
        return harness_.time() - start;
    }

    JNIEnv* env = bridgetest::EmbeddedJvm::start(ABC_TEST_CLASS_PATH);
    bridgetest::ScriptedHost host{env};
};

TEST_F(FaultyHostTest, AHostWhoseEveryMethodThrowsIsLoggedAndTheGamePlaysAsWithoutOne) {
    // Answered, this would cut the loading short; thrown, it counts as no answer
    host.answer("isLoadinterstitialAd", "YES");
    host.failAll();
    EXPECT_NEAR(launchToMenu(), 62.6, 2 * TestHarness::kFrame);
    tourScenes(harness_, 7);
    EXPECT_NE(harness_.runningScene(), nullptr);

    const std::vector<std::string> calls = host.takeCalls();
    ASSERT_FALSE(calls.empty());
    // One line for each call that threw, naming what it threw
    EXPECT_EQ(std::count_if(harness_.logLines().begin(), harness_.logLines().end(),
                            [](const std::string& line) {
                                return line.find(
                                           "threw java.lang.IllegalStateException: "
                                           "scripted failure") != std::string::npos;
                            }),
              std::ptrdiff_t(calls.size()));
}

TEST_F(FaultyHostTest, ASlowHostHoldsUpFramesButNotTheGamesTime) {
    host.answer("isLoadinterstitialAd", "YES");
    host.answer("bannerHeight", "50");
    const double quick = launchToMenu();
    const std::vector<std::string> quickCalls = host.takeCalls();

    host.answerAfter(15);
    EXPECT_NEAR(launchToMenu(), quick, TestHarness::kFrame / 2);
    EXPECT_EQ(host.takeCalls(), quickCalls);
    tourScenes(harness_, 12);
    EXPECT_NE(harness_.runningScene(), nullptr);
}

}  // namespace
