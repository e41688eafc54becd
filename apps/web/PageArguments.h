#pragma once

#include <string>
#include <vector>

// The page's address options as the command line's: "?autoplay&levels=1-3&seed=5" gives
// --autoplay --levels 1-3 --seed 5. Names and values are percent-decoded; "ads" belongs to the
// page's host and is left out, and so is "fast", which the page reads itself
std::vector<std::string> pageArguments(const std::string& query);

// The query has "fast" (fixed frames as fast as the page can go)
bool pageWantsFast(const std::string& query);
