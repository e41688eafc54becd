#include "engine/skeleton/SkeletonLimits.h"

#include <algorithm>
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

// Each attachment of every skin, in the 3.8 layout (a list) or the older one (a map)
template <typename Visit>
void forEachAttachment(const nlohmann::json& root, Visit visit) {
    auto skins = root.find("skins");
    if (skins == root.end() || !skins->is_structured()) return;
    for (const auto& skin : *skins) {
        const auto* slots = &skin;
        if (skins->is_array()) {
            auto attachments = skin.find("attachments");
            slots = skin.is_object() && attachments != skin.end() ? &*attachments : nullptr;
        }
        if (!slots || !slots->is_object()) continue;
        for (const auto& attachments : *slots) {
            if (!attachments.is_object()) continue;
            for (const auto& attachment : attachments)
                if (attachment.is_object()) visit(attachment);
        }
    }
}

std::string typeOf(const nlohmann::json& attachment) {
    auto type = attachment.find("type");
    return type != attachment.end() && type->is_string() ? type->get<std::string>() : "region";
}

}  // namespace

SkeletonLimits::ClippingCost SkeletonLimits::clippingCost(const nlohmann::json& root) {
    ClippingCost cost;
    double largestMesh = 0, linkedMeshes = 0;
    forEachAttachment(root, [&](const nlohmann::json& attachment) {
        const std::string type = typeOf(attachment);
        if (type == "region") {
            cost.triangles += 2;
        } else if (type == "mesh") {
            auto triangles = attachment.find("triangles");
            const double count =
                triangles != attachment.end() && triangles->is_array() ? triangles->size() / 3 : 0;
            cost.triangles += count;
            largestMesh = std::max(largestMesh, count);
        } else if (type == "linkedmesh") {
            ++linkedMeshes;
        } else if (type == "clipping") {
            auto count = attachment.find("vertexCount");
            if (count != attachment.end() && count->is_number())
                cost.points += std::max(0.0, count->get<double>());
        }
    });
    cost.triangles += linkedMeshes * largestMesh;
    return cost;
}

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
    while (!pending.empty()) {
        auto [value, inAnimations] = pending.back();
        pending.pop_back();
        if (value->is_string() && value->get_ref<const std::string&>().size() > limits::kNameBytes)
            return formatString("a text is longer than the limit of %zu bytes", limits::kNameBytes);
        if (value->is_object()) {
            auto uvs = value->find("uvs");
            if (uvs != value->end() && uvs->is_array()) {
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
                const bool animations = value == &root && member.key() == "animations";
                pending.emplace_back(&*member, inAnimations || animations);
            }
        } else if (value->is_array()) {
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
    const ClippingCost clipping = clippingCost(root);
    if (clipping.points > double(limits::kClippingPoints))
        return formatString("the clipping polygons have more than the limit of %zu points in all",
                            limits::kClippingPoints);
    if (clipping.points * clipping.triangles > double(limits::kClippingWork))
        return formatString("clipping points times drawn triangles are more than the limit of %zu",
                            limits::kClippingWork);
    return {};
}

}  // namespace engine
