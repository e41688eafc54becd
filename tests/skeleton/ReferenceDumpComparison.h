#pragma once

#include <string>
#include <vector>

namespace fixtures {

// Compares a skeleton's reference dump with the one the official runtime made, at the
// reference's tolerances: 0.01 for positions, matrices and colours, 0.001 for texture
// coordinates, names and event lists exact. Clipped geometry is compared by area and box, as
// its vertex order is the runtime's own
struct DumpComparison {
    int samples = 0;
    int matching = 0;
    // One line per sample that differs: the sample and its worst difference
    std::vector<std::string> mismatches;
    // Differences outside the samples: the attachment table, the animation list
    std::vector<std::string> tableMismatches;
};

DumpComparison compareDumps(const std::string& expected, const std::string& actual);

}  // namespace fixtures
