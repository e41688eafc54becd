/*
 * Parses any text as an atlas and returns a description of the first rule the result breaks, or an
 * empty string if it keeps them all.
 */
#include <cmath>

#include "engine/skeleton/Atlas.h"
#include "tests/fuzz/ReaderChecks.h"

namespace fuzzing {

std::string checkAtlas(std::string_view input) {
    auto atlas = engine::Atlas::parse(std::string(input), "fuzz.atlas");
    // Input without pages is allowed, but it must be counted as a problem.
    if (atlas->getPages().empty() && atlas->getProblemCount() == 0)
        return "an atlas without pages reported no problem";
    for (const engine::AtlasRegion& region : atlas->getRegions()) {
        if (region.pageIndex >= atlas->getPages().size())
            return "region " + region.name + " is on a page that does not exist";
        if (region.width <= 0 || region.height <= 0)
            return "region " + region.name + " was kept without an area";
        for (float uv : {region.u0, region.v0, region.u1, region.v1})
            if (!std::isfinite(uv))
                return "region " + region.name + " has a coordinate that is not finite";
        // Compared by name and not by address, so two regions sharing a name do not fail the
        // check.
        const engine::AtlasRegion* found = atlas->findRegion(region.name);
        if (!found || found->name != region.name)
            return "region " + region.name + " cannot be found by its name";
    }
    return {};
}

}  // namespace fuzzing
