#pragma once

// Where the things a child touches are on the running screen, in the page's CSS pixels, as JSON
// for the browser tests to aim real touches with: the menu's play button, the centred card of
// the selection, and in a level the character, its outline, the egg and each loose jigsaw piece
// with its slot; whether the game runs or waits in the background. A test reads it through the
// page; the game does not
extern "C" const char* abcWebProbe();
