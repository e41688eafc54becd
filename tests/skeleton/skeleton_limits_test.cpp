#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/io/InputLimits.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonLimits.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/ScopedFileUtils.h"
#include "tests/fixtures/engine/TempDir.h"
#include "tests/fixtures/skeleton/InlineSkeleton.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Starts from one bone and one slot "s" and merges extra over them. The merge replaces whole
// top-level keys: passing "bones" drops the root bone instead of adding to it.
Json skeletonWith(const Json& extra) {
    Json root = {{"skeleton", {{"spine", "3.8.99"}}},
                 {"bones", Json::array({{{"name", "root"}}})},
                 {"slots", Json::array({{{"name", "s"}, {"bone", "root"}}})}};
    root.update(extra);
    return root;
}

// Puts all the meshes on slot "s", each with the same number of vertices. A vertex takes two
// numbers in both "uvs" and "vertices", hence twice the count. The one triangle names vertices 0
// to 2, so at least three vertices are needed.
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

// Makes one animation with a single rotate timeline for each of count bones, so the keys in all
// are count * keys. The bones "b0", "b1" and so on are not in the skeleton's bone list.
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

// The skeleton object is the first level
std::string nestedBones(int levels) {
    // The braces use up one level, so 3 levels give two nested lists: {"bones": [[]]}.
    levels -= 1;
    // Needs at least 1 level, since a negative number cast to size_t becomes a huge length.
    return "{\"bones\": " + std::string(size_t(levels), '[') + std::string(size_t(levels), ']') +
           "}";
}

// One limit with a text on each side of it, and the wording that the log line must contain to show
// that this limit was the one applied.
struct LimitCase {
    const char* what;
    std::string fits;
    std::string over;
    std::string limitNamed;
};

// Each limit just met and just passed: the first reads, the second is refused whole
std::vector<LimitCase> limitCases() {
    using namespace limits;
    // Exactly at the limit, so one more "n" passes it. For the totals, the division gives the
    // number of full meshes or timelines that still fit, and one more goes over the total while
    // each alone stays within its own limit. The file size cases pad with spaces, which keep the
    // JSON valid; the 200 bytes left free make room for the skeleton itself.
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
        // An empty string means no limit was passed. The fitting texts only go through these two
        // checks, first as raw text and then parsed; they are not read into a skeleton, so names
        // that match nothing do not matter here.
        EXPECT_EQ(SkeletonLimits::checkText(c.fits), "");
        EXPECT_EQ(SkeletonLimits::checkParsed(Json::parse(c.fits)), "");

        fixtures::LogCapture log;
        auto data = fixtures::readSkeleton(c.over);
        // Nothing may be kept, not even parts that come before the excess or have nothing to do
        // with it.
        EXPECT_TRUE(data->bones.empty());
        EXPECT_TRUE(data->slots.empty());
        EXPECT_TRUE(data->animations.empty());
        EXPECT_GE(data->problemCount, 1u);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("inline.json"), std::string::npos);
        EXPECT_NE(log.lines()[0].find(c.limitNamed), std::string::npos) << log.lines()[0];
    }
}

// A file from disk is not even read past its limit
class SkeletonFileLimitsTest : public ::testing::Test {
protected:
    // The caches are singletons and outlive the test, so what it loaded must go before the next
    // one. This body runs before the members are destroyed, so the folder and the file settings
    // still exist. The pool is drained last, to release what the two calls above leave in it.
    ~SkeletonFileLimitsTest() override {
        SkeletonDataCache::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
        AutoreleasePool::current().drain();
    }

    // Must stay above scoped: members are built in the order they are declared, and scoped takes
    // its paths from this one.
    fixtures::TempDir assets;
    fixtures::ScopedFileUtils scoped{assets.path(), assets.path()};
};

TEST_F(SkeletonFileLimitsTest, AnOversizedSkeletonOrAtlasOnDiskIsNamedWithItsLimit) {
    assets.write("big.json", std::string(limits::kSkeletonFileBytes + 1, ' '));
    assets.write("big.atlas", std::string(limits::kAtlasFileBytes + 1, '\n'));
    fixtures::LogCapture log;
    // One call reports both files: the refused skeleton does not keep the atlas from being looked
    // at.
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

TEST_F(SkeletonFileLimitsTest, ASkeletonOrAtlasOnDiskOfExactlyItsLimitIsRead) {
    const std::string skeleton = R"({"bones": [{"name": "root"}]})";
    const std::string atlas = "big.png\nsize: 64, 64\nsquare\n  xy: 0, 0\n  size: 8, 8\n";
    assets.write("big.json",
                 skeleton + std::string(limits::kSkeletonFileBytes - skeleton.size(), ' '));
    assets.write("big.atlas", atlas + std::string(limits::kAtlasFileBytes - atlas.size(), '\n'));
    auto data = SkeletonDataCache::getInstance()->get("big.json", "big.atlas", 1);
    EXPECT_EQ(data->bones.size(), 1u);
    ASSERT_NE(data->atlas, nullptr);
    EXPECT_NE(data->atlas->findRegion("square"), nullptr);
}

TEST_F(SkeletonFileLimitsTest, AtlasPagesNamedOutsideTheAtlasFolderAreRefused) {
    fixtures::TempDir outside;
    outside.write("secret.png", "not read");
    // Relies on both temporary folders having the same parent, so one step up from the assets
    // leads to the other folder.
    const std::string escape =
        "../" + std::filesystem::path(outside.path()).filename().string() + "/secret.png";
    // Covers a step into a neighbouring folder, a long climb, an absolute path, and a path that
    // starts inside but climbs out: "a/../.." ends one level above the start.
    for (const std::string& page : {escape, std::string("../../../../../../etc/passwd"),
                                    outside.path() + "/secret.png", std::string("a/../../b.png")}) {
        SCOPED_TRACE(page);
        auto atlas = Atlas::parse(
            "\n" + page + "\nsize: 64, 64\nsquare\n  xy: 0, 0\n  size: 8, 8\n", "escape.atlas");
        ASSERT_EQ(atlas->getPages().size(), 1u);
        // Created after the parse, so it counts only what loading logs. Parsing accepts such a
        // page name; it is refused when the texture is loaded.
        fixtures::LogCapture log;
        atlas->loadTextures("");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("outside the atlas's folder"), std::string::npos);
        // The page still gets a texture object, so code that draws from it has something to use.
        EXPECT_TRUE(atlas->getPages()[0].texture->isPlaceholder());
    }
    // A ".." is fine as long as the path as a whole does not leave the folder, as in
    // "sub/../page.png".
    for (const char* inside : {"page.png", "sub/page.png", "sub/../page.png", "./page.png"})
        EXPECT_TRUE(FileUtils::staysInside(inside)) << inside;
}

TEST(SkeletonAtlasLimits, NamesPagesAndSizesOverTheirLimitsAreProblems) {
    using namespace limits;
    const std::string longName(kNameBytes + 1, 'r');
    std::string manyPages;
    // The <= makes one page more than the limit; the last case group expects exactly kAtlasPages
    // to be kept.
    for (size_t i = 0; i <= kAtlasPages; ++i)
        manyPages += "\np" + std::to_string(i) + ".png\nsize: 8, 8\n";
    // The counts show what each fault costs: a long region name only that region, a long page name
    // the page itself, and an oversized side the regions on the page but not the page entry. A
    // file that is too big gives nothing at all.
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::LogCapture log;
        auto atlas = Atlas::parse(c.text, "limits.atlas");
        EXPECT_EQ(atlas->getPages().size(), c.pages);
        EXPECT_EQ(atlas->getRegions().size(), c.regions);
        // Problems may be counted more than once, yet the log must name the atlas in just one
        // line.
        EXPECT_GE(atlas->getProblemCount(), 1u);
        EXPECT_EQ(log.countContaining("limits.atlas"), 1u);
    }
}

}  // namespace
}  // namespace engine
