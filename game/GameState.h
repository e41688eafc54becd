#pragma once

#include <string>

#include "engine/base/Math.h"
#include "game/LetterCatalogueCheck.h"

// What outlives a scene, in one object the application owns: scenes replace one another and keep
// no pointers to each other, so they hand these on here. A new application starts from the
// values below; nothing resets them field by field. Main thread only
struct GameState {
    // The current letter, 1 = A .. 26 = Z
    int AlphaValue = 3;
    // The letter selection's page on show, from 1
    int currentScreen = 1;
    // The letter selection's pager ignores touches while this is false
    bool isScrollViewTouch = true;
    // True when the effects are switched off
    bool isSoundOnOff = false;
    // True when the music is switched off
    bool isMusicOnOff = false;
    // The level's time in 5-second ticks, from 1
    int CountTime = 0;
    // Added to or taken from some x coordinates; 0 on every device this game runs on
    int iphone5pos = 0;
    // The frame in pixels and its height, taken before the design resolution is set
    engine::Size ResolutionSize{0, 0};
    float Device_Resosultion_Height = 0;
    // 1 while the exit popup is open, so that a second one does not open
    int open_check = 0;
    // The icon ad's centre in design units, set just before it is shown
    float StoreiconadX = 0;
    float StoreiconadY = 0;
    // The analytics events of the current letter's next, previous and exit buttons
    std::string NextName;
    std::string PrevName;
    std::string ExitName;
    // From the second launch on: the between-level screen may ask for a rating
    bool RateUsManage = false;
    // The letters the launch found playable; every letter before it looks
    PlayableLetters playableLetters = everyLetter();

    bool operator==(const GameState&) const = default;
};

// The state of the application the process runs (installGameApplication); there must be one
GameState& gameState();
