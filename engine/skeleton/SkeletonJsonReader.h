#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/skeleton/Curve.h"
#include "engine/skeleton/LoadProblems.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class CurveTimeline;
class MeshAttachment;
class VertexAttachment;

// Reads one skeleton file into SkeletonData. Whatever cannot be used is left out and counted
// as a problem; the setup part and the animations part each live in their own source file
class SkeletonJsonReader {
public:
    using Json = nlohmann::json;

    // The data and the problem list are kept by reference, so both must outlive the reader.
    SkeletonJsonReader(SkeletonData& data, float scale, LoadProblems& problems)
        : data_(data), scale_(scale), problems_(problems) {}

    void read(const Json& root);

private:
    // A linked mesh waits for every skin to be read, as its parent may be in a later one
    struct PendingLink {
        // A plain pointer that frees nothing: the mesh needs an owner elsewhere, and must stay at
        // the same address while the link waits.
        MeshAttachment* mesh;
        const AtlasRegion* region;
        std::string parentKey;
        std::string skin;
        size_t slot;
        bool inheritDeform;
        std::string where;
    };

    // Fields
    void problem(const std::string& what) { problems_.add(what); }
    static const Json& member(const Json& object, const char* key);
    float number(const Json& object, const char* key, float fallback, const std::string& where);
    // A whole number from low to high, read without a narrowing cast that could overflow;
    // otherwise a problem and the fallback
    int wholeNumber(const Json& object, const char* key, int fallback, int low, int high,
                    const std::string& where);
    bool boolean(const Json& object, const char* key, bool fallback, const std::string& where);
    std::optional<std::string> text(const Json& object, const char* key, const std::string& where);
    Color4F color(const Json& object, const char* key, const std::string& where,
                  Color4F fallback = {});
    bool numbers(const Json& value, std::vector<float>& out, const std::string& where);
    // Bone indices of a list of names; false (and a problem) when one is unknown
    bool boneList(const Json& names, std::vector<int>& out, const std::string& where);

    // Setup
    void readBones(const Json& bones);
    void readSlots(const Json& slots);
    void readIkConstraints(const Json& list);
    void readTransformConstraints(const Json& list);
    void readPathConstraints(const Json& list);
    void readSkins(const Json& skins);
    void readSkin(const std::string& name, const Json& slots);
    std::unique_ptr<Attachment> readAttachment(const Json& value, const std::string& key,
                                               size_t slot, const std::string& where);
    std::unique_ptr<Attachment> readRegion(const Json& value, const AtlasRegion& region,
                                           const std::string& where);
    std::unique_ptr<MeshAttachment> readMesh(const Json& value, const AtlasRegion& region,
                                             const std::string& where);
    // Static, so it works from its two arguments alone and cannot report a problem.
    static void placeUvs(MeshAttachment& mesh, const AtlasRegion& region);
    bool readVertices(const Json& value, size_t count, VertexAttachment& attachment,
                      const std::string& where);
    // Takes plain floats where readVertices() takes JSON, so the list has to be converted first.
    bool readWeights(const std::vector<float>& values, size_t count, VertexAttachment& attachment,
                     const std::string& where);
    // Works on what has gathered in links_. If a mesh in skin A has its parent in skin B, this
    // must run after B is read.
    void resolveLinkedMeshes();
    void readEvents(const Json& events);

    // Animations
    void readAnimations(const Json& animations);
    void readAnimation(const Json& value, SkeletonAnimation& animation);
    Curve curve(const Json& key, const std::string& where);
    // The body is not in this header, so calls belong in the source file that defines the
    // template.
    template <typename ReadValue>
    bool readKeys(const Json& keys, std::vector<float>& times, std::vector<Curve>* curves,
                  const std::string& where, ReadValue readValue);
    void readBoneTimelines(const Json& bones, SkeletonAnimation& animation,
                           const std::string& where);
    void readSlotTimelines(const Json& slots, SkeletonAnimation& animation,
                           const std::string& where);
    void readIkTimelines(const Json& list, SkeletonAnimation& animation, const std::string& where);
    void readTransformTimelines(const Json& list, SkeletonAnimation& animation,
                                const std::string& where);
    void readPathTimelines(const Json& list, SkeletonAnimation& animation,
                           const std::string& where);
    void readDeformTimelines(const Json& skins, SkeletonAnimation& animation,
                             const std::string& where);
    void readDrawOrder(const Json& keys, SkeletonAnimation& animation, const std::string& where);
    void readEventTimeline(const Json& keys, SkeletonAnimation& animation,
                           const std::string& where);

    // -1 when not found
    using IndexByName = std::unordered_map<std::string, int>;
    static int indexNamed(const IndexByName& index, const std::string& name);
    const Skin* skinNamed(const std::string& name) const;

    SkeletonData& data_;
    float scale_;
    // Built as each part is read, so reading stays linear however many parts a file names.
    // Bones, slots and events are unique; a repeated skin name finds the first, a repeated
    // constraint name the last, as searching the lists did
    IndexByName bonesByName_, slotsByName_, ikByName_, transformByName_, pathByName_;
    std::unordered_map<std::string, const Skin*> skinsByName_;
    std::unordered_map<std::string, const AnimationEventData*> eventsByName_;
    LoadProblems& problems_;
    // A set, so a text that turns up many times is held once.
    std::set<std::string> skipped_;
    std::vector<PendingLink> links_;
    // Counted per reader: two readers both start at 1, so their numbers overlap.
    int nextVertexId_ = 1;
};

}  // namespace engine
