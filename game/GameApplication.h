#pragma once

#include <memory>

#include "engine/director/Application.h"
#include "game/GameState.h"

namespace engine {
class Node;
}

// The game's application object: sets up the engine, the music and analytics, and runs the
// opening screen; pauses and resumes the frame loop and the sound around the background. It owns
// the game's state, so a new application is a game as the library is loaded and a launch again
// (the platform's activity coming back) keeps what the child chose
class GameApplication : public engine::Application {
public:
    ~GameApplication() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // Keeps the music going and squeezes a full-screen layer under a top banner, once
    static void GetBannerHeight(engine::Node* node);

    GameState& state() { return state_; }

private:
    GameState state_;
};

// The one application object of the process; a new one replaces and deletes the old, and its
// state with it
void installGameApplication(std::unique_ptr<GameApplication> app);
GameApplication* gameApplication();
