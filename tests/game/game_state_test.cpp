#include <cstring>
#include <new>

#include "engine/jni/AppInitEntry.h"
#include "engine/scene/Sprite.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

// The state of an application built where the memory held that byte everywhere: a field that a
// new application leaves unset shows the byte
GameState stateBuiltOver(unsigned char byte) {
    alignas(GameApplication) unsigned char memory[sizeof(GameApplication)];
    std::memset(memory, byte, sizeof memory);
    // Default-initialised, as a member without an initialiser would be
    auto* app = new (memory) GameApplication;
    GameState state = app->state();
    app->~GameApplication();
    return state;
}

TEST(GameStateTest, EveryFieldOfANewApplicationsStateIsSetWhateverItsMemoryHeld) {
    const GameState overZeros = stateBuiltOver(0x00);
    for (unsigned char byte : {0x01, 0x5a, 0xff}) {
        SCOPED_TRACE(int(byte));
        EXPECT_TRUE(stateBuiltOver(byte) == overZeros);
    }
    EXPECT_TRUE(overZeros == GameState{});
}

class GameStateRebuildTest : public GameFixture {
protected:
    // A child's choices: the sound and the music off on the menu, then a level played into
    void playSome() {
        launch();
        runScreen<MainScreen>();
        auto* menu = screen<MainScreen>();
        ASSERT_NE(menu, nullptr);
        harness_.advance(1.5);
        harness_.tap(centre(menu->soundButton));
        harness_.advance(0.5);
        harness_.tap(centre(menu->musicButton));
        gameState().AlphaValue = 5;
        runScreen<PlayArea>();
        harness_.advance(6);
    }
};

TEST_F(GameStateRebuildTest, TheSameApplicationLaunchedAgainKeepsTheState) {
    playSome();
    ASSERT_TRUE(gameState().isSoundOnOff && gameState().isMusicOnOff);
    ASSERT_EQ(gameState().CountTime, 2);
    const GameState before = gameState();
    launch();
    EXPECT_TRUE(gameState() == before);
}

TEST_F(GameStateRebuildTest, ANewApplicationStartsFromTheStateAtLoad) {
    playSome();
    ASSERT_FALSE(gameState() == GameState{});
    abcAppInit(nullptr);
    EXPECT_TRUE(gameState() == GameState{});
    EXPECT_EQ(gameState().AlphaValue, 3) << "the letter stays C until the menu is built";
}

}  // namespace
