#include "game/MainScreen.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

// A screen that cannot be set up, as one whose init refuses
class RefusingScreen : public GameLayer {
public:
    bool init() override { return false; }
};

class ScreenStartTest : public GameFixture {};

TEST_F(ScreenStartTest, AScreenThatDoesNotStartLeavesAnEmptySceneAndSaysWhichAndWhy) {
    fixtures::LogCapture log;
    Scene* scene = sceneWithScreen<RefusingScreen>();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("RefusingScreen did not start"), std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("init() returned false"), std::string::npos) << log.lines()[0];
}

TEST_F(ScreenStartTest, AScreenThatStartsIsTheScenesOnlyChildAndNothingIsSaid) {
    fixtures::LogCapture log;
    Scene* scene = sceneWithScreen<MainScreen>();
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_NE(screen<MainScreen>(scene), nullptr);
    EXPECT_EQ(log.countContaining("did not start"), 0u);
}

}  // namespace
