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
// the window, a level's steps within its count and one finale at most. Fed the scene changes;
// check() after each frame's tick
class GameInvariants {
public:
    void sceneChanged(engine::Scene* scene);
    // Empty while all holds, else what broke
    std::string check();
    int finalesSeen() const { return finalesBefore_ + finalesThisLevel_; }

private:
    // The level being played and how often its finale began, as its view counts them; the
    // finales of the levels before
    const PlayArea* play_ = nullptr;
    int finalesThisLevel_ = 0;
    int finalesBefore_ = 0;
};
