#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

// Prints the fixed list of reference samples of a skeleton (setup pose, animations at six
// times, crossfades, queues, event runs) in the text format of the shared reference dumps, so
// any skeleton can be compared line by line with what the editor's runtime computes
void printReferenceDump(const std::shared_ptr<const engine::SkeletonData>& data,
                        const std::string& fileName, const std::string& skin,
                        const std::vector<std::string>& extraSkins, std::FILE* out);
