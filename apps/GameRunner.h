#pragma once

#include <string>
#include <vector>

#include "apps/Options.h"

// Starts the game on the SDL platform with the command line's options and runs it to the end.
// Returns the process exit code
int runGame(const Options& options, const char* program);

// Parses the command line, prints usage or errors (exit code 2), then runs the game
int runGameFromArguments(const std::vector<std::string>& args, const char* program);
