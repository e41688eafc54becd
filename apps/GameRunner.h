#pragma once

#include <string>
#include <vector>

#include "apps/Options.h"
#include "apps/PlayDrivers.h"

// Starts the game on the SDL platform with the command line's options and runs it to the end,
// the bot or the monkey playing it when asked. Returns the process exit code
int runGame(const Options& options, const char* program, const PlayDrivers& drivers);

// Parses the command line, prints usage or errors (exit code 2; also for a bot or monkey the
// drivers lack), then runs the game
int runGameFromArguments(const std::vector<std::string>& args, const char* program,
                         const PlayDrivers& drivers);
