#pragma once

#include <string>
#include <vector>

class GameBench;

// The busiest moment of a screen, reached by playing there as a child would. reach() throws
// when the game did not get there
struct BusyMoment {
    std::string name;
    void (*reach)(GameBench& game);
};

// The opening bar, the menu, the selection mid-swipe, ELEPHANT and OCTOPUS with every letter
// walking and every piece loose, the stars popup
const std::vector<BusyMoment>& busyMoments();

// The play scene of the letter (1 = A) with the egg hatched, every piece loose and every letter
// of the word on its walk
void reachLooseJigsaw(GameBench& game, int letter);
