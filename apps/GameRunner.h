#pragma once

#include "apps/Options.h"

// Starts the game on the SDL platform with the command line's options and runs it to the end.
// Returns the process exit code
int runGame(const Options& options, const char* program);

// The exit code and message for options that cannot run here; 0 when they can
int checkCanRun(const Options& options, const char* program);
