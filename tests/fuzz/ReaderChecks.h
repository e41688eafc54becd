#pragma once

#include <string>
#include <string_view>

namespace fuzzing {

// Each reads one input the way the game reads that kind of file, uses what came out and returns
// what went wrong, or an empty text. The fuzzers abort on a problem; the regression test reports it
std::string checkAtlas(std::string_view input);
std::string checkSkeletonJson(std::string_view input);
std::string checkSettingsFile(std::string_view input);
std::string checkBannerHeight(std::string_view input);

}  // namespace fuzzing
