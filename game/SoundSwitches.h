#pragma once

// The sound and music switches, shown by the menu and by the play scene's settings panel: each
// screen draws its own pictures of them, and what a switch is and which volume it sets is here

// The background music, started at launch and kept playing for the whole run
constexpr const char* kMusicFile = "bgm.mp3";
// The music's volume while the music switch is on, and at launch
constexpr float kMusicVolume = 0.2f;
// The effects' volume while the sound switch is on
constexpr float kEffectsVolume = 1.0f;

// Starts the background music, looping, at the volume the player holds
void startMusic();
// The effects and music volumes as the switches stand, for a screen that shows them
void applySoundSwitches();
// Turns the sound switch over and sets the effects' volume to match; the click that confirms
// sound off is spared the silence. True when the sound is now off
bool flipSoundSwitch(unsigned click);
// Turns the music switch over and sets the music's volume to match. True when the music is now
// off
bool flipMusicSwitch();
