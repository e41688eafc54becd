#pragma once

#include <bitset>
#include <functional>
#include <string>
#include <vector>

#include "game/PlayAreaCatalogue.h"

// The letter catalogue is the file a new level is added through, so it is checked at start: a
// level whose entry the play scene cannot lay out, or whose named files are not among the
// assets, is left out (one line each) instead of crashing or showing a level that cannot be won

// Indexed by letter number, 1 = A; bit 0 is never set
using PlayableLetters = std::bitset<27>;

// Whether a file of that name is among the assets
using AssetLookup = std::function<bool(const std::string& name)>;

// The files the level of that entry asks for by name: its pictures, skeletons and sounds
std::vector<std::string> levelAssetNames(int letter, const LetterEntry& entry);

// The letters 1 .. 26 of the catalogue whose entry is sound: a word of 1 ..
// kLayoutMaxWordLetters letters A .. Z, 1 .. kLayoutMaxPieces pieces, an object name, and every
// file of levelAssetNames present. Each letter left out is logged in one line
PlayableLetters checkCatalogue(const LetterEntry (&catalogue)[27], const AssetLookup& assetExists);

// Letters 1 .. 26
PlayableLetters everyLetter();
// Whether the launch found the letter playable (GameState::playableLetters)
bool isPlayable(int letter);
// The nearest playable letter after (step 1) or before (step -1) the given one; 0 when none
int nextPlayable(int letter, int step);
