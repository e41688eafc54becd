/*
 * Checks a skeleton file in two stages, around the parser. The raw text is measured and then
 * scanned for nesting, so that a text too deep for the limit can be turned down before anything
 * recurses into it. The parsed tree is then walked with a list of pending values, while vertices
 * and timeline keys add up over the whole file. Both stages stop at the first limit broken.
 */
#include "engine/skeleton/SkeletonLimits.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/InputLimits.h"

namespace engine {

namespace {

// The deepest nesting of lists and objects, counted outside strings; stops once past limit
int nestingDepth(std::string_view text, int limit) {
    // For [{"a":[]}] depth goes 1, 2, 3 and back to 0, so the answer is 3.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside a string don't count. A backslash skips the character after it, so an
        // escaped quote does not end the string.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // This is limit + 1 and not the true depth, which is enough for the caller's
            // comparison.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::string SkeletonLimits::checkText(std::string_view text) {
    // Size comes first, as it bounds the length of the scan below.
    if (text.size() > limits::kSkeletonFileBytes)
        return formatString("the file is over the limit of %zu bytes", limits::kSkeletonFileBytes);
    if (nestingDepth(text, limits::kSkeletonDepth) > limits::kSkeletonDepth)
        return formatString("lists and objects nest deeper than the limit of %d levels",
                            limits::kSkeletonDepth);
    return {};
}

std::string SkeletonLimits::checkParsed(const nlohmann::json& root) {
    using Json = nlohmann::json;
    size_t vertices = 0, keys = 0;
    // Each value with whether it lies under "animations", where every list of objects is the
    // keys of a timeline
    std::vector<std::pair<const Json*, bool>> pending{{&root, false}};
    // The pending list replaces recursion. It holds pointers into root, so the tree must not
    // change during the walk.
    while (!pending.empty()) {
        auto [value, inAnimations] = pending.back();
        pending.pop_back();
        if (value->is_string() && value->get_ref<const std::string&>().size() > limits::kNameBytes)
            return formatString("a text is longer than the limit of %zu bytes", limits::kNameBytes);
        if (value->is_object()) {
            auto uvs = value->find("uvs");
            if (uvs != value->end() && uvs->is_array()) {
                // Two numbers make a vertex: 8 entries count as 4 vertices, and an odd one at the
                // end is dropped.
                const size_t meshVertices = uvs->size() / 2;
                if (meshVertices > limits::kMeshVertices)
                    return formatString("a mesh has more than the limit of %zu vertices",
                                        limits::kMeshVertices);
                vertices += meshVertices;
                if (vertices > limits::kSkeletonVertices)
                    return formatString(
                        "the meshes have more than the limit of %zu vertices in all",
                        limits::kSkeletonVertices);
            }
            for (auto member = value->begin(); member != value->end(); ++member) {
                if (member.key().size() > limits::kNameBytes)
                    return formatString("a name is longer than the limit of %zu bytes",
                                        limits::kNameBytes);
                // Comparing addresses limits this to the top-level member; a deeper one named
                // "animations" does not set the flag. Values below inherit it.
                const bool animations = value == &root && member.key() == "animations";
                pending.emplace_back(&*member, inAnimations || animations);
            }
        } else if (value->is_array()) {
            // The first element decides, so a list of plain numbers is not counted, while a list
            // of objects inside a key is.
            if (inAnimations && !value->empty() && value->front().is_object()) {
                if (value->size() > limits::kTimelineKeys)
                    return formatString("a timeline has more than the limit of %zu keys",
                                        limits::kTimelineKeys);
                keys += value->size();
                if (keys > limits::kSkeletonKeys)
                    return formatString("the timelines have more than the limit of %zu keys in all",
                                        limits::kSkeletonKeys);
            }
            for (const Json& element : *value) pending.emplace_back(&element, inAnimations);
        }
    }
    return {};
}

}  // namespace engine
