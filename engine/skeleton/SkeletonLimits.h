#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Checks a skeleton file against the bounds of engine/io/InputLimits.h. Each answer names the
// limit broken, for the file's log line, or is empty when none is
class SkeletonLimits {
public:
    // Before parsing: the file's size and how deep its lists and objects nest
    static std::string checkText(std::string_view text);
    // After parsing: the length of every name and text, the vertices of each mesh and of the
    // whole skeleton, the keys of each timeline and of all of them
    static std::string checkParsed(const nlohmann::json& root);

    // What clipping costs a frame at most: the points of every clipping polygon, and the
    // triangles of every attachment that can be drawn (a linked mesh counted as the largest mesh)
    struct ClippingCost {
        double points = 0, triangles = 0;
    };
    static ClippingCost clippingCost(const nlohmann::json& root);
};

}  // namespace engine
