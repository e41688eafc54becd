#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/io/InputLimits.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/EventTimeline.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonLimits.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/ScopedFileUtils.h"
#include "tests/fixtures/engine/TempDir.h"
#include "tests/fixtures/skeleton/InlineSkeleton.h"

namespace engine {
namespace {

using Json = nlohmann::json;

Json skeletonWith(const Json& extra) {
    Json root = {{"skeleton", {{"spine", "3.8.99"}}},
                 {"bones", Json::array({{{"name", "root"}}})},
                 {"slots", Json::array({{{"name", "s"}, {"bone", "root"}}})}};
    root.update(extra);
    return root;
}

Json meshes(size_t count, size_t vertices) {
    Json attachments = Json::object();
    for (size_t i = 0; i < count; ++i)
        attachments["m" + std::to_string(i)] = {
            {"type", "mesh"},
            {"uvs", Json(std::vector<float>(2 * vertices, 0.5f))},
            {"vertices", Json(std::vector<float>(2 * vertices, 1))},
            {"triangles", {0, 1, 2}},
            {"hull", 3}};
    return {{"skins", Json::array({{{"name", "default"}, {"attachments", {{"s", attachments}}}}})}};
}

Json timelines(size_t count, size_t keys) {
    Json bones = Json::object();
    for (size_t i = 0; i < count; ++i) {
        Json rotate = Json::array();
        // Keys as short as they come, so the most keys still fit the file's limit
        for (size_t k = 0; k < keys; ++k) rotate.push_back({{"angle", 1}});
        bones["b" + std::to_string(i)] = {{"rotate", rotate}};
    }
    return {{"animations", {{"walk", {{"bones", bones}}}}}};
}

// The skeleton's text padded with spaces to exactly this many bytes
std::string paddedTo(const Json& root, size_t bytes) {
    std::string text = root.dump();
    return text + std::string(bytes - text.size(), ' ');
}

// Adds one more mesh of this many vertices, or one more timeline of this many keys
Json withMesh(Json root, size_t vertices) {
    root["skins"][0]["attachments"]["s"]["extra"] =
        meshes(1, vertices)["skins"][0]["attachments"]["s"]["m0"];
    return root;
}

Json withTimeline(Json root, size_t keys) {
    root["animations"]["walk"]["bones"]["extra"] =
        timelines(1, keys)["animations"]["walk"]["bones"]["b0"];
    return root;
}

// A clipping polygon of so many points over a mesh of so many triangles, and regions beside it
Json clipped(size_t points, size_t triangles, size_t regions = 0) {
    Json attachments = {{"clip",
                         {{"type", "clipping"},
                          {"vertexCount", points},
                          {"vertices", Json(std::vector<float>(2 * points, 1))}}}};
    if (triangles > 0)
        attachments["m"] = {{"type", "mesh"},
                            {"uvs", {0, 0, 1, 0, 1, 1}},
                            {"vertices", {0, 0, 1, 0, 1, 1}},
                            {"triangles", Json(std::vector<int>(3 * triangles, 0))}};
    for (size_t i = 0; i < regions; ++i) attachments["r" + std::to_string(i)] = Json::object();
    return {{"skins", Json::array({{{"name", "default"}, {"attachments", {{"s", attachments}}}}})}};
}

// The skeleton object is the first level
std::string nestedBones(int levels) {
    levels -= 1;
    return "{\"bones\": " + std::string(size_t(levels), '[') + std::string(size_t(levels), ']') +
           "}";
}

struct LimitCase {
    const char* what;
    std::string fits;
    std::string over;
    std::string limitNamed;
};

// Each limit just met and just passed: the first reads, the second is refused whole
std::vector<LimitCase> limitCases() {
    using namespace limits;
    const std::string longName(kNameBytes, 'n');
    return {
        {"file size",
         skeletonWith(Json::object()).dump() + std::string(kSkeletonFileBytes - 200, ' '),
         skeletonWith(Json::object()).dump() + std::string(kSkeletonFileBytes, ' '),
         formatString("limit of %zu bytes", kSkeletonFileBytes)},
        {"nesting", nestedBones(kSkeletonDepth), nestedBones(kSkeletonDepth + 1),
         formatString("limit of %d levels", kSkeletonDepth)},
        {"vertices of a mesh", skeletonWith(meshes(1, kMeshVertices)).dump(),
         skeletonWith(meshes(1, kMeshVertices + 1)).dump(),
         formatString("limit of %zu vertices", kMeshVertices)},
        {"vertices of all meshes",
         skeletonWith(meshes(kSkeletonVertices / kMeshVertices, kMeshVertices)).dump(),
         skeletonWith(meshes(kSkeletonVertices / kMeshVertices + 1, kMeshVertices)).dump(),
         formatString("limit of %zu vertices in all", kSkeletonVertices)},
        {"keys of a timeline", skeletonWith(timelines(1, kTimelineKeys)).dump(),
         skeletonWith(timelines(1, kTimelineKeys + 1)).dump(),
         formatString("limit of %zu keys", kTimelineKeys)},
        {"keys of all timelines",
         skeletonWith(timelines(kSkeletonKeys / kTimelineKeys, kTimelineKeys)).dump(),
         skeletonWith(timelines(kSkeletonKeys / kTimelineKeys + 1, kTimelineKeys)).dump(),
         formatString("limit of %zu keys in all", kSkeletonKeys)},
        {"file size to the byte", paddedTo(skeletonWith(Json::object()), kSkeletonFileBytes),
         paddedTo(skeletonWith(Json::object()), kSkeletonFileBytes + 1),
         formatString("limit of %zu bytes", kSkeletonFileBytes)},
        {"vertices of all meshes, one vertex over",
         skeletonWith(meshes(kSkeletonVertices / kMeshVertices, kMeshVertices)).dump(),
         withMesh(skeletonWith(meshes(kSkeletonVertices / kMeshVertices, kMeshVertices)), 1).dump(),
         formatString("limit of %zu vertices in all", kSkeletonVertices)},
        {"vertices of all meshes, one under and three meshes over",
         withMesh(skeletonWith(meshes(kSkeletonVertices / kMeshVertices - 1, kMeshVertices)),
                  kMeshVertices - 1)
             .dump(),
         skeletonWith(meshes(kSkeletonVertices / kMeshVertices + 3, kMeshVertices)).dump(),
         formatString("limit of %zu vertices in all", kSkeletonVertices)},
        {"keys of all timelines, one key over",
         skeletonWith(timelines(kSkeletonKeys / kTimelineKeys, kTimelineKeys)).dump(),
         withTimeline(skeletonWith(timelines(kSkeletonKeys / kTimelineKeys, kTimelineKeys)), 1)
             .dump(),
         formatString("limit of %zu keys in all", kSkeletonKeys)},
        {"keys of all timelines, one under and three timelines over",
         withTimeline(skeletonWith(timelines(kSkeletonKeys / kTimelineKeys - 1, kTimelineKeys)),
                      kTimelineKeys - 1)
             .dump(),
         skeletonWith(timelines(kSkeletonKeys / kTimelineKeys + 3, kTimelineKeys)).dump(),
         formatString("limit of %zu keys in all", kSkeletonKeys)},
        {"points of the clipping polygons", skeletonWith(clipped(kClippingPoints, 0)).dump(),
         skeletonWith(clipped(kClippingPoints + 1, 0)).dump(),
         formatString("limit of %zu points in all", kClippingPoints)},
        // Regions are two triangles each
        {"clipping work", skeletonWith(clipped(8, kClippingWork / 8 - 2, 1)).dump(),
         skeletonWith(clipped(8, kClippingWork / 8 - 2, 2)).dump(),
         formatString("drawn triangles are more than the limit of %zu", kClippingWork)},
        {"a name", skeletonWith({{"bones", Json::array({{{"name", longName}}})}}).dump(),
         skeletonWith({{"bones", Json::array({{{"name", longName + "n"}}})}}).dump(),
         formatString("limit of %zu bytes", kNameBytes)},
        {"a key", skeletonWith({{"events", {{longName, Json::object()}}}}).dump(),
         skeletonWith({{"events", {{longName + "n", Json::object()}}}}).dump(),
         formatString("limit of %zu bytes", kNameBytes)},
    };
}

TEST(SkeletonLimits, AFileOverALimitIsRefusedWholeWithOneLineNamingTheFileAndTheLimit) {
    for (const LimitCase& c : limitCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SkeletonLimits::checkText(c.fits), "");
        EXPECT_EQ(SkeletonLimits::checkParsed(Json::parse(c.fits)), "");

        fixtures::LogCapture log;
        auto data = fixtures::readSkeleton(c.over);
        EXPECT_TRUE(data->bones.empty());
        EXPECT_TRUE(data->slots.empty());
        EXPECT_TRUE(data->animations.empty());
        EXPECT_GE(data->problemCount, 1u);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("inline.json"), std::string::npos);
        EXPECT_NE(log.lines()[0].find(c.limitNamed), std::string::npos) << log.lines()[0];
    }
}

// Brackets inside a name are text, not lists: a name of them reads like any other
TEST(SkeletonLimits, BracketsAndEscapedQuotesInsideNamesAreNotNesting) {
    using namespace limits;
    const std::string brackets = std::string(size_t(kSkeletonDepth) + 1, '[') + "\\\"{{";
    const std::string text =
        skeletonWith({{"slots", Json::array({{{"name", brackets}, {"bone", "root"}}})}}).dump();
    ASSERT_NE(text.find("[[[[\\\\\\\"{{"), std::string::npos) << text;
    EXPECT_EQ(SkeletonLimits::checkText(text), "");
    fixtures::LogCapture log;
    auto data = fixtures::readSkeleton(text);
    EXPECT_EQ(data->problemCount, 0u);
    ASSERT_EQ(data->slots.size(), 1u);
    EXPECT_EQ(data->slots[0].name, brackets);
}

// A one-line skeleton around one value: a mesh's hull, a constraint's order, an event's int
std::string withHull(const std::string& hull) {
    return R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","path":"square","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[0,0,1,0,1,1],"hull":)" +
           hull + "}}}}]}";
}
std::string withOrder(const char* kind, const std::string& order) {
    return R"({"bones":[{"name":"root"},{"name":"a","parent":"root"}],")" + std::string(kind) +
           R"(":[{"name":"c","bones":["a"],"target":"root","order":)" + order + "}]}";
}
std::string withEventInt(const std::string& value) {
    return R"({"events":{"e":{"int":)" + value + "}}}";
}
std::string withEventKeyInt(const std::string& value) {
    return R"({"events":{"e":{"int":5}},"animations":{"a":{"events":[{"name":"e","int":)" + value +
           "}]}}}";
}

int hullOf(const SkeletonData& data) {
    const Attachment* mesh = data.skins.at(0)->getAttachment(0, "m");
    return mesh ? static_cast<const MeshAttachment*>(mesh)->hullLength : -1;
}
int eventKeyIntOf(const SkeletonData& data) {
    const auto& timeline =
        static_cast<const EventTimeline&>(*data.animations.at(0).timelines.at(0));
    return timeline.events.at(0).intValue;
}

TEST(SkeletonLimits, NumbersOutsideTheRangeOfTheirTypeAreProblemsWithTheirDefault) {
    auto ikOrder = [](const SkeletonData& d) { return d.ikConstraints.at(0).order; };
    auto transformOrder = [](const SkeletonData& d) { return d.transformConstraints.at(0).order; };
    auto eventInt = [](const SkeletonData& d) { return d.events.at(0)->intValue; };
    struct Case {
        std::string json;
        std::function<int(const SkeletonData&)> value;
        int expected;
        // Empty when the value fits
        const char* problem;
    } cases[] = {
        // A hull counts the mesh's vertices, and is kept as twice that
        {withHull("3"), hullOf, 6, ""},
        {withHull("4"), hullOf, 0, "hull is not a whole number from 0 to 3"},
        {withHull("1.5e9"), hullOf, 0, "hull is not a whole number from 0 to 3"},
        {withHull("1e30"), hullOf, 0, "hull is not a whole number from 0 to 3"},
        {withHull("-1"), hullOf, 0, "hull is not a whole number from 0 to 3"},
        {withOrder("ik", "2147483647"), ikOrder, INT_MAX, ""},
        {withOrder("ik", "2147483648"), ikOrder, 0, "order is not a whole number"},
        {withOrder("ik", "1e30"), ikOrder, 0, "order is not a whole number"},
        {withOrder("transform", "-1e30"), transformOrder, 0, "order is not a whole number"},
        {withOrder("transform", "-1"), transformOrder, 0, "order is not a whole number"},
        {withEventInt("-2147483648"), eventInt, INT_MIN, ""},
        {withEventInt("2147483647"), eventInt, INT_MAX, ""},
        {withEventInt("2147483648"), eventInt, 0, "int is not a whole number"},
        {withEventInt("1e30"), eventInt, 0, "int is not a whole number"},
        // A key's int that does not fit keeps the event's own
        {withEventKeyInt("-7"), eventKeyIntOf, -7, ""},
        {withEventKeyInt("3e9"), eventKeyIntOf, 5, "int is not a whole number"},
        {withEventKeyInt("-3e9"), eventKeyIntOf, 5, "int is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        fixtures::LogCapture log;
        auto data = fixtures::readSkeleton(c.json);
        EXPECT_EQ(c.value(*data), c.expected);
        if (*c.problem == '\0') {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        EXPECT_EQ(data->problemCount, 1u);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << log.lines()[0];
    }
}

// A deform key's offset far past the attachment is refused before it becomes an index
TEST(SkeletonLimits, ADeformOffsetPastTheRangeOfAnIndexIsAProblem) {
    const std::string json =
        withHull("3").substr(0, withHull("3").size() - 1) +
        R"(,"animations":{"a":{"deform":{"default":{"s":{"m":[{"offset":1e30,"vertices":[1]}]}}}}}})";
    fixtures::LogCapture log;
    auto data = fixtures::readSkeleton(json);
    EXPECT_TRUE(data->animations.at(0).timelines.empty());
    EXPECT_EQ(log.countContaining("a key's vertices do not fit the attachment"), 1u);
}

// A file from disk is not even read past its limit
class SkeletonFileLimitsTest : public ::testing::Test {
protected:
    ~SkeletonFileLimitsTest() override {
        SkeletonDataCache::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
        AutoreleasePool::current().drain();
    }

    fixtures::TempDir assets;
    fixtures::ScopedFileUtils scoped{assets.path(), assets.path()};
};

TEST_F(SkeletonFileLimitsTest, AnOversizedSkeletonOrAtlasOnDiskIsNamedWithItsLimit) {
    assets.write("big.json", std::string(limits::kSkeletonFileBytes + 1, ' '));
    assets.write("big.atlas", std::string(limits::kAtlasFileBytes + 1, '\n'));
    fixtures::LogCapture log;
    auto data = SkeletonDataCache::getInstance()->get("big.json", "big.atlas", 1);
    EXPECT_TRUE(data->bones.empty());
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.countContaining(formatString("big.json: the file is over the limit of %zu bytes",
                                               limits::kSkeletonFileBytes)),
              1u);
    EXPECT_EQ(log.countContaining(formatString("big.atlas: the file is over the limit of %zu bytes",
                                               limits::kAtlasFileBytes)),
              1u);
}

TEST_F(SkeletonFileLimitsTest, AtlasPagesNamedOutsideTheAtlasFolderAreRefused) {
    fixtures::TempDir outside;
    outside.write("secret.png", "not read");
    const std::string escape =
        "../" + std::filesystem::path(outside.path()).filename().string() + "/secret.png";
    for (const std::string& page : {escape, std::string("../../../../../../etc/passwd"),
                                    outside.path() + "/secret.png", std::string("a/../../b.png")}) {
        SCOPED_TRACE(page);
        auto atlas = Atlas::parse(
            "\n" + page + "\nsize: 64, 64\nsquare\n  xy: 0, 0\n  size: 8, 8\n", "escape.atlas");
        ASSERT_EQ(atlas->getPages().size(), 1u);
        fixtures::LogCapture log;
        atlas->loadTextures("");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("outside the atlas's folder"), std::string::npos);
        EXPECT_TRUE(atlas->getPages()[0].texture->isPlaceholder());
    }
    for (const char* inside : {"page.png", "sub/page.png", "sub/../page.png", "./page.png"})
        EXPECT_TRUE(FileUtils::staysInside(inside)) << inside;
}

// One page with one region, padded with blank lines to exactly this many bytes
std::string atlasOfSize(size_t bytes) {
    const std::string text = "\npage.png\nsize: 64, 64\nsquare\n  xy: 0, 0\n  size: 8, 8\n";
    return text + std::string(bytes - text.size(), '\n');
}

TEST_F(SkeletonFileLimitsTest, ASkeletonAndAtlasOnDiskOfExactlyTheirLimitsAreRead) {
    assets.write("full.json", paddedTo(skeletonWith(Json::object()), limits::kSkeletonFileBytes));
    assets.write("full.atlas", atlasOfSize(limits::kAtlasFileBytes));
    fixtures::LogCapture log;
    auto data = SkeletonDataCache::getInstance()->get("full.json", "full.atlas", 1);
    EXPECT_EQ(log.countContaining("over the limit"), 0u);
    EXPECT_EQ(data->problemCount, 0u);
    EXPECT_EQ(data->bones.size(), 1u);
    EXPECT_EQ(data->slots.size(), 1u);
    ASSERT_NE(data->atlas, nullptr);
    EXPECT_NE(data->atlas->findRegion("square"), nullptr);
}

TEST(SkeletonAtlasLimits, NamesPagesAndSizesAtTheirLimitsAreRead) {
    using namespace limits;
    const std::string longName(kNameBytes, 'r');
    std::string allPages;
    for (size_t i = 0; i < kAtlasPages; ++i)
        allPages += "\np" + std::to_string(i) + ".png\nsize: 8, 8\nr" + std::to_string(i) +
                    "\n  xy: 0, 0\n  size: 8, 8\n";
    struct Case {
        const char* what;
        std::string text;
        size_t pages, regions;
    } cases[] = {
        {"a region name", "\np.png\nsize: 64, 64\n" + longName + "\n  xy: 0, 0\n  size: 8, 8\n", 1,
         1},
        {"a page name", "\n" + longName + "\nsize: 64, 64\nr\n  xy: 0, 0\n  size: 8, 8\n", 1, 1},
        {"both page sides",
         formatString("\np.png\nsize: %u, %u\nr\n  xy: 0, 0\n  size: 8, 8\n", kPictureSide,
                      kPictureSide),
         1, 1},
        {"the pages", allPages, kAtlasPages, kAtlasPages},
        {"the file", atlasOfSize(kAtlasFileBytes), 1, 1},
        {"the file, a byte under", atlasOfSize(kAtlasFileBytes - 1), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::LogCapture log;
        auto atlas = Atlas::parse(c.text, "limits.atlas");
        EXPECT_EQ(atlas->getPages().size(), c.pages);
        EXPECT_EQ(atlas->getRegions().size(), c.regions);
        EXPECT_EQ(atlas->getProblemCount(), 0u);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(SkeletonAtlasLimits, NamesPagesAndSizesOverTheirLimitsAreProblems) {
    using namespace limits;
    const std::string longName(kNameBytes + 1, 'r');
    std::string manyPages;
    for (size_t i = 0; i <= kAtlasPages; ++i)
        manyPages += "\np" + std::to_string(i) + ".png\nsize: 8, 8\n";
    struct Case {
        const char* what;
        std::string text;
        size_t pages, regions;
    } cases[] = {
        {"a region name", "\np.png\nsize: 64, 64\n" + longName + "\n  xy: 0, 0\n  size: 8, 8\n", 1,
         0},
        {"a page name", "\n" + longName + "\nsize: 64, 64\n", 0, 0},
        {"a page side",
         formatString("\np.png\nsize: %u, 8\nr\n  xy: 0, 0\n  size: 8, 8\n", kPictureSide + 1), 1,
         0},
        {"the pages", manyPages, kAtlasPages, 0},
        {"the file", std::string(kAtlasFileBytes + 1, '\n'), 0, 0},
        {"a page height",
         formatString("\np.png\nsize: 8, %u\nr\n  xy: 0, 0\n  size: 8, 8\n", kPictureSide + 1), 1,
         0},
        {"the file, a byte over with a sound page in it", atlasOfSize(kAtlasFileBytes + 1), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::LogCapture log;
        auto atlas = Atlas::parse(c.text, "limits.atlas");
        EXPECT_EQ(atlas->getPages().size(), c.pages);
        EXPECT_EQ(atlas->getRegions().size(), c.regions);
        EXPECT_GE(atlas->getProblemCount(), 1u);
        EXPECT_EQ(log.countContaining("limits.atlas"), 1u);
    }
}

}  // namespace
}  // namespace engine
