#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/Atlas.h"
#include "game/PlayAreaCatalogue.h"
#include "tests/assets/AssetManifest.h"
#include "tests/assets/HdTwins.h"
#include "tests/fixtures/sdl/SdlPictures.h"

// The skeletons' HD pages: one atlas serves both sets, so each region must be its design-size
// twin at twice its rectangle (the other pictures are checked whole with the rest of the set)
namespace {

using assets::decoded;
using assets::expectTwins;
using assets::fileText;
using assets::kHdDir;
using assets::Picture;

// A skeleton has one atlas: on the HD page every region must stand at twice its rectangle
TEST(LettersHd, EachAtlasFindsItsRegionsOnTheHdPageAtTwiceTheirRectangles) {
    std::vector<std::string> skeletons;
    for (int n = 1; n <= 26; ++n) {
        skeletons.emplace_back(1, char('A' + n - 1));
        skeletons.emplace_back(kLetterCatalogue[n].objectName);
    }
    for (const std::string& name : skeletons) {
        const std::string atlasFile = assets::kAssetDir + name + ".atlas";
        auto atlas = engine::Atlas::parse(fileText(atlasFile), atlasFile);
        ASSERT_EQ(atlas->getPages().size(), 1u) << name;
        const engine::AtlasPage& page = atlas->getPages()[0];
        const Picture design = decoded(assets::kAssetDir + page.name);
        const Picture hd = decoded(kHdDir + page.name);
        ASSERT_EQ(design.width, page.width) << name;
        ASSERT_EQ(hd.width, 2 * page.width) << name;
        ASSERT_EQ(hd.height, 2 * page.height) << name;
        for (const engine::AtlasRegion& r : atlas->getRegions()) {
            ASSERT_FALSE(r.rotated) << name << " " << r.name;
            expectTwins(design, {r.x, r.y, r.width, r.height}, hd, name + " " + r.name);
        }
    }
}

}  // namespace
