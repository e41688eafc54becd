#pragma once

#include <string>
#include <vector>

#include "game/PlayAreaCatalogue.h"

// The pictures each screen shows, so that the screen before it can have them decoded ahead
// while the child is still busy there (a skeleton's atlas page is named after the skeleton)
namespace ScenePictures {

std::vector<std::string> menu();
std::vector<std::string> selection();
// Everything the play scene of the letter shows, up to the hatched egg and the coloured letter
std::vector<std::string> play(int letter);
// The pictures of play() that the letter's catalogue entry names
std::vector<std::string> levelPictures(int letter, const LetterEntry& entry);
std::vector<std::string> popup();
std::vector<std::string> levelDone();
std::vector<std::string> exitPopup();

// The skeletons of the screens that show any, by name: the name's .json and .atlas at scale 1
std::vector<std::string> menuSkeletons();
std::vector<std::string> playSkeletons(int letter);
std::vector<std::string> playSkeletons(const LetterEntry& entry);

// Has the texture cache decode the picture lists and the skeleton cache read the skeleton
// lists on their workers; earlier preparations not named again are let go
void prepare(std::initializer_list<std::vector<std::string>> pictures,
             std::initializer_list<std::vector<std::string>> skeletons = {});

}  // namespace ScenePictures
