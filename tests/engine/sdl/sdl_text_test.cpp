#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlTextRasterizer.h"
#include "tests/fixtures/engine/LogCapture.h"

using namespace engine;

namespace {

// Where the picture has ink (alpha over half), in picture units, rows top to bottom
struct Ink {
    // The minimums start above any pixel and the maximums below, so the first pixel with ink sets
    // all four. A maxX still at -1 means there was none.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};

Ink inkOf(const Texture& picture) {
    Ink ink;
    for (int y = 0; y < picture.getPixelsHigh(); ++y)
        for (int x = 0; x < picture.getPixelsWide(); ++x)
            if (picture.alphaAt(x, y) > 128) {
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

bool hasOpaquePixelOf(const Texture& picture, Color4B colour) {
    const auto& p = picture.getTexels();
    for (size_t i = 0; i < p.size(); i += 4)
        if (p[i + 3] == 255 && p[i] == colour.r && p[i + 1] == colour.g && p[i + 2] == colour.b)
            return true;
    return false;
}

// Returned by value, so a test can change its copy without touching the base that others compare
// with.
TextStyle style(float size = 40) {
    TextStyle s;
    s.fontFile = "arial.ttf";
    s.fontSize = size;
    s.textColor = {200, 30, 60, 255};
    return s;
}

struct SdlTextTest : ::testing::Test {
    // Pictures come autoreleased; the frame loop that would drain the pool is not running
    ~SdlTextTest() override { AutoreleasePool::current().drain(); }

    RefPtr<Texture> draw(const std::string& text, const TextStyle& s, float scale = 1) {
        return RefPtr<Texture>(rasterizer.rasterize(text, s, scale));
    }
    SdlTextRasterizer rasterizer;
};

TEST_F(SdlTextTest, TextIsDrawnInItsColourAndBoldAndItalicChangeTheGlyphs) {
    RefPtr<Texture> plain = draw("Hatch", style());
    ASSERT_TRUE(plain);
    EXPECT_TRUE(hasOpaquePixelOf(*plain, style().textColor));
    EXPECT_GE(plain->getPixelsHigh(), 40);

    TextStyle bold = style();
    bold.bold = true;
    RefPtr<Texture> heavy = draw("Hatch", bold);
    EXPECT_GT(heavy->getPixelsWide(), plain->getPixelsWide());

    TextStyle italic = style();
    italic.italic = true;
    RefPtr<Texture> slanted = draw("Hatch", italic);
    EXPECT_EQ(slanted->getPixelsHigh(), plain->getPixelsHigh());
    EXPECT_NE(slanted->getTexels(), plain->getTexels());
}

TEST_F(SdlTextTest, TheShadowSitsAtItsOffsetInItsColourAndWidensThePicture) {
    RefPtr<Texture> plain = draw("ABC", style());
    TextStyle shadowed = style();
    shadowed.shadow = true;
    // The y offset points up, so -6 moves the shadow down and the picture grows by 4 columns and 6
    // rows.
    shadowed.shadowOffset = {4, -6};
    shadowed.shadowColor = {10, 20, 30, 255};
    RefPtr<Texture> withShadow = draw("ABC", shadowed);
    ASSERT_TRUE(withShadow);
    EXPECT_EQ(withShadow->getPixelsWide(), plain->getPixelsWide() + 4);
    EXPECT_EQ(withShadow->getPixelsHigh(), plain->getPixelsHigh() + 6);
    EXPECT_TRUE(hasOpaquePixelOf(*withShadow, shadowed.shadowColor));
    EXPECT_TRUE(hasOpaquePixelOf(*withShadow, shadowed.textColor));

    // Right and down of the text: the shadow's ink reaches further right and lower
    Ink text = inkOf(*plain), all = inkOf(*withShadow);
    // The extra room is added right and below, so the text itself stays where it was.
    EXPECT_EQ(all.minX, text.minX);
    EXPECT_EQ(all.minY, text.minY);
    EXPECT_EQ(all.maxX, text.maxX + 4);
    EXPECT_EQ(all.maxY, text.maxY + 6);
}

TEST_F(SdlTextTest, FixedDimensionsKeepTheirSizeAndPlaceTheTextByItsAlignment) {
    const TextHAlignment hs[] = {TextHAlignment::Left, TextHAlignment::Center,
                                 TextHAlignment::Right};
    const TextVAlignment vs[] = {TextVAlignment::Top, TextVAlignment::Center,
                                 TextVAlignment::Bottom};
    // One picture per step tests both directions at once, because the horizontal and vertical
    // bounds are independent.
    Ink byH[3], byV[3];
    for (int i = 0; i < 3; ++i) {
        TextStyle s = style();
        s.dimensions = {300, 120};
        s.hAlign = hs[i];
        s.vAlign = vs[i];
        RefPtr<Texture> picture = draw("Egg", s);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getPixelsWide(), 300);
        EXPECT_EQ(picture->getPixelsHigh(), 120);
        byH[i] = byV[i] = inkOf(*picture);
    }
    // Left, centre, right: equal steps, the right edge close to the box's
    EXPECT_LT(byH[0].minX, 6);
    // The tolerance of 1 covers halving an odd remainder: 219 spare columns give offsets of 0, 109
    // and 219, which are steps of 109 and 110.
    EXPECT_NEAR(byH[1].minX - byH[0].minX, byH[2].minX - byH[1].minX, 1);
    EXPECT_GT(byH[2].maxX, 290);
    // Top, centre, bottom likewise
    EXPECT_LT(byV[0].minY, byV[1].minY);
    EXPECT_NEAR(byV[1].minY - byV[0].minY, byV[2].minY - byV[1].minY, 1);
    EXPECT_GT(byV[2].maxY, 100);
}

TEST_F(SdlTextTest, LongTextWrapsAtTheBoxWidthAndNewlinesBreakLines) {
    RefPtr<Texture> oneLine = draw("Apple", style());
    RefPtr<Texture> twoLines = draw("Apple\nEgg", style());
    // Twice the single line, less two pixels of leeway for how line spacing is rounded.
    EXPECT_GE(twoLines->getPixelsHigh(), 2 * oneLine->getPixelsHigh() - 2);

    TextStyle boxed = style();
    // A height of 0 leaves the height to the text while the width stays fixed.
    boxed.dimensions = {200, 0};
    RefPtr<Texture> wrapped = draw("Apple Banana Cherry", boxed);
    EXPECT_EQ(wrapped->getPixelsWide(), 200);
    EXPECT_GE(wrapped->getPixelsHigh(), 2 * oneLine->getPixelsHigh() - 2);
}

TEST_F(SdlTextTest, AFontThatDoesNotOpenLogsOnceAndGivesNoPicture) {
    fixtures::LogCapture log;
    TextStyle missing = style();
    missing.fontFile = "no-such-font.ttf";
    EXPECT_FALSE(draw("A", missing));
    // Another size and weight of the same missing file, which must not be reported again.
    missing.fontSize = 80;
    missing.bold = true;
    EXPECT_FALSE(draw("B", missing));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.countContaining("no-such-font.ttf"), 1u);

    // Empty text gives no picture either, but it is no failure, so the count of messages stays at
    // one.
    EXPECT_FALSE(draw("", style()));
    EXPECT_EQ(log.lines().size(), 1u);
}

// Text at a frame's scale: the same box in units as at design size, so nothing laid out around
// it moves, the ink in the same place, and scale times the texels each way with the glyphs
// drawn at that size (their ink covers about scale squared times the texels)
TEST_F(SdlTextTest, TextAtTheFrameScaleKeepsItsBoxAndInkWithTheTexelsOfTheScale) {
    TextStyle boxed = style(36);
    boxed.dimensions = Size(300, 120);
    boxed.hAlign = TextHAlignment::Center;
    boxed.vAlign = TextVAlignment::Bottom;
    boxed.shadow = true;
    boxed.shadowOffset = {3, -3};
    struct Case {
        const char* what;
        TextStyle style;
        float scale;
    };
    const Case cases[] = {
        {"a 1440 x 1080 frame", style(40), 1440.0f / 1024},
        {"a 2048 x 1536 frame", style(40), 2},
        {"a fixed box, centred at its bottom, shadowed", boxed, 2},
    };
    auto inkTexels = [](const Texture& t) {
        size_t count = 0;
        for (size_t i = 3; i < t.getTexels().size(); i += 4) count += t.getTexels()[i] > 128;
        return double(count);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Texture> one = draw("Hatch", c.style);
        RefPtr<Texture> fine = draw("Hatch", c.style, c.scale);
        ASSERT_TRUE(one && fine);
        EXPECT_EQ(fine->getContentSize(), one->getContentSize());
        EXPECT_EQ(fine->getTexelsWide(), int(std::lround(float(one->getPixelsWide()) * c.scale)));
        EXPECT_EQ(fine->getTexelsHigh(), int(std::lround(float(one->getPixelsHigh()) * c.scale)));
        const Ink a = inkOf(*one), b = inkOf(*fine);
        EXPECT_NEAR(b.minX, a.minX, 1);
        EXPECT_NEAR(b.maxX, a.maxX, 1);
        EXPECT_NEAR(b.minY, a.minY, 1);
        EXPECT_NEAR(b.maxY, a.maxY, 1);
        EXPECT_NEAR(inkTexels(*fine) / inkTexels(*one), double(c.scale) * c.scale,
                    0.2 * c.scale * c.scale);
    }
}

}  // namespace
