#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"
#include "tests/assets/AssetManifest.h"
#include "tests/assets/HdTwins.h"
#include "tests/fixtures/sdl/SdlPictures.h"

// The HD set: every picture the frame draws, again at twice its size under the same name in hd/
namespace {

using engine::RefPtr;
using engine::Texture;

using assets::kHdDir;
// The desktop's window icon is read by the platform at one size and never drawn in the frame
const std::set<std::string> kNotDrawnInTheFrame = {"icon.png"};

bool isPicture(const std::filesystem::path& p) {
    return std::filesystem::is_regular_file(p) && p.extension() == ".png";
}

std::vector<std::string> filesIn(const std::string& dir, bool picturesOnly) {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(dir)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (picturesOnly && !isPicture(entry.path())) continue;
        if (entry.is_directory()) continue;
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> drawnPictures() {
    std::vector<std::string> names;
    for (const std::string& name : filesIn(assets::kAssetDir, true)) {
        if (!kNotDrawnInTheFrame.count(name)) names.push_back(name);
    }
    return names;
}

RefPtr<Texture> load(const std::string& path) {
    RefPtr<Texture> texture(Texture::createFromFile(path));
    engine::AutoreleasePool::current().drain();
    return texture;
}

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += " " + name;
    return text;
}

TEST(AssetHdSet, EveryPictureTheFrameDrawsHasAnHdTwinOfExactlyTwiceItsSize) {
    const std::vector<std::string> names = drawnPictures();
    // The design-size set itself is there to be doubled
    ASSERT_GE(names.size(), assets::kPictures.size());
    std::vector<std::string> missing, misSized;
    for (const std::string& name : names) {
        RefPtr<Texture> small = load(assets::kAssetDir + name);
        ASSERT_TRUE(small) << name;
        RefPtr<Texture> twin = load(kHdDir + name);
        if (!twin || twin->isPlaceholder()) {
            missing.push_back(name);
            continue;
        }
        if (twin->getPixelsWide() != 2 * small->getPixelsWide() ||
            twin->getPixelsHigh() != 2 * small->getPixelsHigh()) {
            misSized.push_back(name + " (" + std::to_string(twin->getPixelsWide()) + " x " +
                               std::to_string(twin->getPixelsHigh()) + ")");
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " without a twin:" << listed(missing);
    EXPECT_TRUE(misSized.empty()) << "not twice the size:" << listed(misSized);
}

TEST(AssetHdSet, NothingInTheHdSetLacksADesignSizeTwinTheFrameDraws) {
    const std::vector<std::string> drawn = drawnPictures();
    std::vector<std::string> strays;
    for (const std::string& name : filesIn(kHdDir, false)) {
        // Sounds, fonts, skeletons and atlas texts exist once, in the design-size set
        if (!std::binary_search(drawn.begin(), drawn.end(), name)) strays.push_back(name);
    }
    EXPECT_TRUE(strays.empty()) << "in hd/ alone:" << listed(strays);
}

// A skeleton's page is laid out by its atlas: its regions are checked one by one with the
// letters, since the middle of a page's ink moves with every region's own small change
std::set<std::string> skeletonPages() {
    std::set<std::string> pages;
    for (const std::string& name : filesIn(assets::kAssetDir, false)) {
        if (std::filesystem::path(name).extension() != ".atlas") continue;
        const std::string file = assets::kAssetDir + name;
        auto atlas = engine::Atlas::parse(assets::fileText(file), file);
        for (const engine::AtlasPage& page : atlas->getPages()) pages.insert(page.name);
    }
    return pages;
}

TEST(AssetHdSet, EachHdPictureShowsItsTwinsPictureInItsPlace) {
    const std::set<std::string> pages = skeletonPages();
    ASSERT_FALSE(pages.empty());
    for (const std::string& name : drawnPictures()) {
        if (pages.count(name)) continue;
        const assets::Picture small = assets::decoded(assets::kAssetDir + name);
        const assets::Picture twin = assets::decoded(kHdDir + name);
        // A missing or mis-sized twin is the first test's finding
        if (twin.width != 2 * small.width || twin.height != 2 * small.height) continue;
        assets::expectTwins(small, {0, 0, small.width, small.height}, twin, name);
    }
}

}  // namespace
