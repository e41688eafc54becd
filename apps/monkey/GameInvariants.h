#pragma once

#include <string>

namespace engine {
class Scene;
}
class PlayArea;

// What must hold in every frame of the game, however it is handled: the letter in range, the
// exit popup's flag matching the popup and no pause without it, the letter row at rest on a
// page, nothing held without a finger down, loose pieces at rest at their homes, the settings
// row wholly in or out, buttons back at their size after a press, every screen's buttons inside
// the window, a level's steps within its count and one finale at most. Fed the scene changes
// and the game's log; check() after each frame's tick
class GameInvariants {
public:
    GameInvariants();
    ~GameInvariants();
    GameInvariants(const GameInvariants&) = delete;
    GameInvariants& operator=(const GameInvariants&) = delete;

    void sceneChanged(engine::Scene* scene);
    // Empty while all holds, else what broke
    std::string check() const;
    int finalesSeen() const { return finales_; }

private:
    void logLine(const std::string& line);

    int logSink_ = 0;
    // The level being played and how often its finale began
    const PlayArea* play_ = nullptr;
    int finalesThisLevel_ = 0;
    int finales_ = 0;
};
