/*
 * Checks the atlas text parser with well-formed text in two field styles and with text that has
 * something wrong in it. The tests get an atlas object back even from unusable text, and a
 * LogCapture made before the parse shows what was reported. Good text must log nothing; bad text
 * must log a single line and keep the regions that can still be read.
 */
#include "engine/skeleton/Atlas.h"

#include <gtest/gtest.h>

#include "tests/fixtures/engine/LogCapture.h"

namespace engine {
namespace {

TEST(SkeletonAtlas, ReadsPagesAndRegionsWithTheirPageCoordinates) {
    fixtures::LogCapture log;
    // A blank line comes before each page's name. The first page spells out xy, size, orig and
    // offset; the second packs them, with bounds as x, y, width, height and offsets as the offset
    // followed by the original size.
    auto atlas = Atlas::parse(R"(
one.png
size: 100,50
format: RGBA8888
filter: Linear,Linear
repeat: none
plain
  rotate: false
  xy: 10, 5
  size: 20, 10
  orig: 24, 16
  offset: 3, 4
  index: -1
turned
  rotate: true
  xy: 40, 0
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: 2

two.png
size: 32,32
format: RGBA8888
filter: Nearest,Nearest
repeat: xy
later
  bounds: 1,2,3,4
  offsets: 1,1,5,6
  rotate: 90
bare
  bounds: 0,0,8,8
)",
                              "test.atlas");
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_EQ(atlas->getPages()[0].name, "one.png");
    EXPECT_EQ(atlas->getPages()[1].width, 32);

    const AtlasRegion* plain = atlas->findRegion("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pageIndex, 0u);
    EXPECT_EQ(plain->originalWidth, 24);
    EXPECT_EQ(plain->offsetY, 4);
    // Coordinates are pixels over the page size: u runs from 10 / 100 to (10 + 20) / 100 and v
    // from 5 / 50 to (5 + 10) / 50. The packed size counts here, not the original 24 by 16.
    EXPECT_FLOAT_EQ(plain->u0, 0.1f);
    EXPECT_FLOAT_EQ(plain->v0, 0.1f);
    EXPECT_FLOAT_EQ(plain->u1, 0.3f);
    EXPECT_FLOAT_EQ(plain->v1, 0.3f);

    // Stored on its side: 10 wide and 20 high on the page
    const AtlasRegion* turned = atlas->findRegion("turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->index, 2);
    // The sides swap before dividing: (40 + 10) / 100 and (0 + 20) / 50.
    EXPECT_FLOAT_EQ(turned->u1, 0.5f);
    EXPECT_FLOAT_EQ(turned->v1, 0.4f);

    const AtlasRegion* later = atlas->findRegion("later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->pageIndex, 1u);
    EXPECT_TRUE(later->rotated);
    // The region keeps its upright width of 3; only the page coordinates swap sides, so u1 adds
    // the 4 and v1 adds the 3.
    EXPECT_EQ(later->width, 3);
    EXPECT_EQ(later->originalHeight, 6);
    EXPECT_FLOAT_EQ(later->u1, (1 + 4) / 32.0f);
    EXPECT_FLOAT_EQ(later->v1, (2 + 3) / 32.0f);

    // Later atlases leave out what equals the default
    const AtlasRegion* bare = atlas->findRegion("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->originalWidth, 8);
    EXPECT_FALSE(bare->rotated);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

TEST(SkeletonAtlas, BadInputLeavesOutWhatCannotBeReadWithOneLogLine) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> regions;
        const char* logged;
    };
    // A fault inside a region costs that region alone: "a" goes for its bad number, yet "b" after
    // it is still read. The last field is a part of the logged message, so rewording a message in
    // the parser means changing it here too.
    const Case cases[] = {
        {"empty", "", {}, "no pages"},
        {"region before any page", "\n  xy: 1,1\n", {}, "before any page"},
        {"bad number",
         "\np.png\nsize: 8,8\na\n  xy: x,1\n  size: 2,2\nb\n  xy: 0,0\n  size: 2,2\n",
         {"b"},
         "bad xy in region a"},
        {"number too large",
         "\np.png\nsize: 8,8\na\n  xy: 99999999999999,0\n  size: 2,2\n",
         {},
         "bad xy"},
        {"no area", "\np.png\nsize: 8,8\na\n  xy: 0,0\n  size: 0,2\n", {}, "no area"},
        {"page without size", "\np.png\na\n  xy: 0,0\n  size: 2,2\n", {}, "without a size"},
        {"wrong count", "\np.png\nsize: 8,8\na\n  xy: 0\n  size: 2,2\n", {}, "bad xy"},
        {"odd rotation",
         "\np.png\nsize: 8,8\na\n  rotate: 45\n  xy: 0,0\n  size: 2,2\n",
         {},
         "bad rotate"},
        {"binary junk", "\x01\x02\xff:\n\x7f\x00\n", {}, "field before any page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::LogCapture log;
        auto atlas = Atlas::parse(c.text, "bad.atlas");
        // An ASSERT, because the checks below index the first line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("bad.atlas"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
        std::vector<std::string> names;
        // Comparing the whole list of names also catches a broken region that was kept.
        for (const AtlasRegion& r : atlas->getRegions()) names.push_back(r.name);
        EXPECT_EQ(names, c.regions);
    }
}

}  // namespace
}  // namespace engine
