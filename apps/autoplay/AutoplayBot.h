#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "apps/autoplay/Dice.h"
#include "apps/autoplay/Finger.h"

namespace engine {
class Node;
class Scene;
class SdlPlatform;
}  // namespace engine
class AimProbe;
class LevelPlayer;
class LevelScreen;
class MainScreen;
class PlayArea;
class PopupClass;
class WindowPresses;

// Plays the game from its opening screen through the chosen letters, only through touches and
// the back key: the menu's play button, the selection's swipes and card, each level to its
// popup, next, the between-level screen, and on; at the end out through the exit popup to the
// menu, whose back key quits. Prints a line per finished level and a summary
class AutoplayBot {
public:
    struct Plan {
        int firstLevel = 1;
        int lastLevel = 26;
        // Game time after which the letters not yet finished count as failed
        double maxSeconds = 0;
        uint64_t seed = 0;
        // Aimed touches shared out over the letters; 0 for none
        int aimTouches = 0;
        // The window whose mouse presses what shows of the pieces and walking letters between
        // the bot's strokes; null for none
        engine::SdlPlatform* pressWindow = nullptr;
    };
    // Asked for a screenshot at each phase of a level, with a name for it
    using Screenshot = std::function<void(const std::string& name)>;

    AutoplayBot(const Plan& plan, Screenshot screenshot);
    ~AutoplayBot();

    // After each frame's tick
    void frame();
    // After each scene switch, transitions included
    void sceneChanged(engine::Scene* scene);
    // The bot wants the run to end now
    bool wantsToQuit() const { return quit_; }
    // No stroke under way: the finger is up, so another hand may touch the screen
    bool isIdle() const { return finger_.isIdle(); }
    // The run ended: says so for the letters that did not finish, if not said yet
    void finish();
    // 0 when every chosen letter finished
    int exitCode() const;

    // Game time a level may take before the bot gives it up
    static constexpr double kLevelBudget = 150;

private:
    void decide(double now);
    void onMenu(MainScreen* menu, double now);
    void onSelection(LevelScreen* selection, double now);
    void onPlay(PlayArea* play, double now);
    void onPopup(PopupClass* popup, double now);
    void onExitPopup();
    void onLoading(const engine::Scene* scene);
    // The level's result, then on to the next letter or out
    void levelDone(int stars, double now);
    void levelFailed(double now);
    void nextLetter(double now);
    // Steps nextLevel_ over the letters the game left out, one line each
    void skipLeftOut(double now);
    void summary();

    Plan plan_;
    Screenshot screenshot_;
    Finger finger_;
    Dice dice_;
    std::unique_ptr<LevelPlayer> player_;
    std::unique_ptr<AimProbe> probe_;
    std::unique_ptr<WindowPresses> presses_;

    // The letter to play next; past lastLevel once all have been played
    int nextLevel_;
    int finished_ = 0;
    int failed_ = 0;
    // Letters of the plan the game left out: neither played nor failed
    int leftOut_ = 0;
    // The letter being played, 0 between levels
    int playing_ = 0;
    std::string word_;
    double levelStart_ = 0;
    double screenSince_ = 0;
    bool barPictured_ = false;
    const engine::Node* picturedOverlay_ = nullptr;
    // Leave through the exit popup at the next chance
    bool leaveLevel_ = false;
    bool summaryPrinted_ = false;
    // Every letter played: out to the menu and its back key
    bool goingOut_ = false;
    double outSince_ = 0;
    bool quit_ = false;
};
