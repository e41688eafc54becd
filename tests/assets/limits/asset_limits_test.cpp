#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundLength.h"
#include "engine/io/FileUtils.h"
#include "engine/io/InputLimits.h"
#include "engine/render/PngHeader.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonLimits.h"
#include "tests/assets/AssetManifest.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace engine::limits;

// The game's own files stay this many times inside every limit
constexpr size_t kMargin = 4;

// The extension is given with its dot, as path::extension() returns it. Subdirectories are not
// entered, and the list is sorted because a directory iterator promises no order.
std::vector<fs::path> assetsEnding(const char* extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(assets::kAssetDir))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// An unreadable file comes back as empty text, so the failure shows only in what the caller does
// with it: Json::parse, for one, throws on it.
std::string contents(const fs::path& file) {
    return engine::FileUtils::readFile(file.string()).value_or("");
}

// What a skeleton file holds that a limit bounds, measured on its own terms
struct SkeletonMeasures {
    size_t depth = 0, longestText = 0, largestMesh = 0, vertices = 0, longestTimeline = 0, keys = 0;

    // Adds to the running totals, so a fresh instance is needed for each file, started at level 1.
    // In {"bones":[{"name":"a"}]} the root is level 1, the array 2 and the inner object 3, which
    // gives depth 3; the string "a" is no container and adds no depth.
    void measure(const Json& value, size_t level, bool inAnimations) {
        if (value.is_string()) longestText = std::max(longestText, value.get<std::string>().size());
        if (!value.is_structured()) return;
        depth = std::max(depth, level);
        if (value.is_object()) {
            if (value.contains("uvs")) {
                // Two uvs entries make one vertex, so a list of 8 numbers counts as 4.
                largestMesh = std::max(largestMesh, value["uvs"].size() / 2);
                vertices += value["uvs"].size() / 2;
            }
            for (const auto& [key, member] : value.items()) {
                longestText = std::max(longestText, key.size());
                // The flag turns on only for "animations" directly under the root and then holds
                // for all that lies below it; the same key deeper down does not set it.
                measure(member, level + 1, inAnimations || (level == 1 && key == "animations"));
            }
            return;
        }
        // Below animations, an array that starts with an object counts as a timeline with one key
        // per element; an array of plain numbers does not. The empty test must come first, since
        // front() on an empty array is undefined.
        if (inAnimations && !value.empty() && value.front().is_object()) {
            longestTimeline = std::max(longestTimeline, value.size());
            keys += value.size();
        }
        for (const Json& element : value) measure(element, level + 1, inAnimations);
    }
};

TEST(AssetLimits, EverySkeletonIsWellInsideEveryLimit) {
    const auto files = assetsEnding(".json");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = contents(file);
        EXPECT_EQ(engine::SkeletonLimits::checkText(text), "");
        const Json root = Json::parse(text);
        EXPECT_EQ(engine::SkeletonLimits::checkParsed(root), "");
        SkeletonMeasures m;
        m.measure(root, 1, false);
        EXPECT_LE(text.size() * kMargin, kSkeletonFileBytes);
        EXPECT_LE(m.depth * kMargin, size_t(kSkeletonDepth));
        EXPECT_LE(m.longestText * kMargin, kNameBytes);
        EXPECT_LE(m.largestMesh * kMargin, kMeshVertices);
        EXPECT_LE(m.vertices * kMargin, kSkeletonVertices);
        EXPECT_LE(m.longestTimeline * kMargin, kTimelineKeys);
        EXPECT_LE(m.keys * kMargin, kSkeletonKeys);
        const auto clipping = engine::SkeletonLimits::clippingCost(root);
        EXPECT_LE(clipping.points * kMargin, kClippingPoints);
        EXPECT_LE(clipping.points * clipping.triangles * kMargin, kClippingWork);
    }
}

TEST(AssetLimits, EveryAtlasIsWellInsideEveryLimit) {
    const auto files = assetsEnding(".atlas");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = contents(file);
        auto atlas = engine::Atlas::parse(text, file.filename().string());
        EXPECT_EQ(atlas->getProblemCount(), 0u);
        EXPECT_LE(text.size() * kMargin, kAtlasFileBytes);
        EXPECT_LE(atlas->getPages().size() * kMargin, kAtlasPages);
        for (const engine::AtlasPage& page : atlas->getPages()) {
            EXPECT_TRUE(engine::FileUtils::staysInside(page.name)) << page.name;
            EXPECT_LE(page.name.size() * kMargin, kNameBytes);
            EXPECT_LE(size_t(std::max(page.width, page.height)) * kMargin, kPictureSide);
        }
        for (const engine::AtlasRegion& region : atlas->getRegions())
            EXPECT_LE(region.name.size() * kMargin, kNameBytes);
    }
}

TEST(AssetLimits, EveryPictureIsWellInsideThePictureLimits) {
    const auto files = assetsEnding(".png");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::optional<engine::PngHeader> header = engine::PngHeader::read(contents(file));
        // Stops the test before a missing header would be dereferenced below.
        ASSERT_TRUE(header);
        EXPECT_EQ(header->limitBroken(), "");
        EXPECT_LE(std::max(header->width, header->height) * kMargin, kPictureSide);
        // Widened before multiplying, so the product is formed in 64 bits.
        EXPECT_LE(uint64_t(header->width) * header->height * kMargin, kPicturePixels);
    }
}

// Every effect hopped to its end, the music too: all MPEG frames, no junk between them
TEST(AssetLimits, EverySoundIsWellInsideTheSoundLimits) {
    const auto files = assetsEnding(".mp3");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const bool music = file.filename() == "bgm.mp3";
        const auto length =
            engine::SoundLength::read(file.string(), std::numeric_limits<double>::infinity());
        EXPECT_EQ(length.kind, engine::SoundLength::Kind::Mpeg);
        EXPECT_FALSE(length.broken);
        EXPECT_GT(length.seconds, 0.02);
        const size_t bytes = size_t(fs::file_size(file));
        EXPECT_LE(bytes * kMargin, music ? kMusicFileBytes : kEffectFileBytes);
        if (!music) {
            EXPECT_LE(length.seconds * kMargin, kEffectSeconds);
        }
    }
}

}  // namespace
