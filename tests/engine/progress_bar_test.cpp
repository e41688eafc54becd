/*
 * Checks what a progress bar draws by reading the vertices of the draw list, not rendered pixels.
 * The fixture puts a bar with a 200 x 40 picture into a running scene. Each test changes the bar's
 * settings, asks the harness for the draw list again and compares its extent, covered area or
 * colours with numbers worked out from the picture's size. Positions run upwards while texture
 * rows run downwards, so v is compared with one minus the height.
 */
#include "engine/scene/ProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "tests/fixtures/engine/MemoryTexture.h"

namespace engine {
namespace {

// The extent of everything drawn: positions and texture coordinates
struct Extent {
    float minX, maxX, minY, maxY, minU, maxU, minV, maxV;
};

Extent extentOf(const DrawList& list) {
    const std::vector<Vertex>& v = list.vertices();
    if (v.empty()) {
        // ASSERT cannot be used in a function that returns a value, so this records the failure
        // and the test goes on with zeros.
        ADD_FAILURE() << "nothing was drawn";
        return {};
    }
    // Starts from the first vertex, since starting from zeros would pull the minimum to 0 for a
    // bar that begins at x 100.
    Extent e{v[0].x, v[0].x, v[0].y, v[0].y, v[0].u, v[0].u, v[0].v, v[0].v};
    for (const Vertex& p : v) {
        e.minX = std::min(e.minX, p.x), e.maxX = std::max(e.maxX, p.x);
        e.minY = std::min(e.minY, p.y), e.maxY = std::max(e.maxY, p.y);
        e.minU = std::min(e.minU, p.u), e.maxU = std::max(e.maxU, p.u);
        e.minV = std::min(e.minV, p.v), e.maxV = std::max(e.maxV, p.v);
    }
    return e;
}

// The area covered by the triangles, in design units
float coveredArea(const DrawList& list) {
    const std::vector<Vertex>& v = list.vertices();
    const std::vector<int>& idx = list.indices();
    float area = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        // Half the cross product of two sides. The absolute value makes the winding irrelevant,
        // and triangles that overlap count twice, so a fill drawn over itself would show as too
        // much area.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

class ProgressBarTest : public ::testing::Test {
protected:
    ProgressBarTest() {
        // The picture has to be registered before the sprite asks for it by name.
        addMemoryTexture("bar.png", 200, 40);
        Scene* scene = Scene::create();
        bar = ProgressBar::create(Sprite::create("bar.png"));
        bar->setPosition(100, 300);
        scene->addChild(bar);
        harness.runScene(scene);
    }

    // The loading bar's set-up: grows from the left edge to the right
    void makeLeftToRightBar() {
        bar->setType(ProgressBar::Type::Bar);
        // Anchors the top-left corner at the fixture's position (100, 300), so the full picture
        // covers x 100 to 300 and y 260 to 300.
        bar->setAnchorPoint({0, 1});
        bar->setMidpoint({0, 1});
        // With no rate on the y axis the bar keeps its full height at every percentage.
        bar->setBarChangeRate({1, 0});
    }

    TestHarness harness;
    ProgressBar* bar = nullptr;
};

TEST_F(ProgressBarTest, LeftToRightBarShowsExactlyThePercentage) {
    makeLeftToRightBar();
    EXPECT_EQ(bar->getContentSize(), Size(200, 40));

    bar->setPercentage(0);
    // An empty bar has to add no vertices at all, not a quad of no width.
    EXPECT_TRUE(harness.drawList().vertices().empty()) << "nothing shows at 0 %";

    struct Case {
        float percentage;
        // At 37 % the bar is 0.37 * 200 = 74 units wide, so it ends at 174 and its texture at u
        // 0.37.
        float right, maxU;
    } cases[] = {{37, 100 + 74, 0.37f}, {100, 100 + 200, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        bar->setPercentage(c.percentage);
        Extent e = extentOf(harness.drawList());
        EXPECT_FLOAT_EQ(e.minX, 100);
        EXPECT_FLOAT_EQ(e.maxX, c.right);
        EXPECT_FLOAT_EQ(e.minY, 260);
        EXPECT_FLOAT_EQ(e.maxY, 300);
        EXPECT_FLOAT_EQ(e.minU, 0);
        EXPECT_FLOAT_EQ(e.maxU, c.maxU);
        EXPECT_FLOAT_EQ(e.minV, 0);
        EXPECT_FLOAT_EQ(e.maxV, 1);
        EXPECT_EQ(harness.drawList().batches().at(0).texture,
                  TextureCache::getInstance()->getTextureForKey("bar.png"));
    }
}

TEST_F(ProgressBarTest, MidpointAndRateChooseWhereTheBarGrows) {
    bar->setType(ProgressBar::Type::Bar);
    // With the bottom-left corner at the origin, a position is simply the fraction times 200 or
    // 40.
    bar->setAnchorPoint({0, 0});
    bar->setPosition(0, 0);
    // Visible part in fractions of the picture: x from, x to, y from, y to
    struct Case {
        const char* what;
        // The share shown along an axis is 1 - rate + rate * percentage / 100, centred on the
        // midpoint and then shifted to lie within 0 to 1. Midpoint 0.9 at 40 % gives 0.7 to 1.1,
        // shifted to 0.6 to 1. Rate 0.5 at 0 % still shows half.
        Vec2 midpoint, rate;
        float percentage;
        float x0, x1, y0, y1;
    } cases[] = {
        {"from the right edge", {1, 0.5f}, {1, 0}, 25, 0.75f, 1, 0, 1},
        {"from the centre, both axes", {0.5f, 0.5f}, {1, 1}, 50, 0.25f, 0.75f, 0.25f, 0.75f},
        {"upwards from the bottom", {0, 0}, {0, 1}, 40, 0, 1, 0, 0.4f},
        {"half the rate moves half as far", {0, 0}, {0.5f, 0}, 0, 0, 0.5f, 0, 1},
        {"a midpoint near the edge is pushed inside", {0.9f, 0.5f}, {1, 0}, 40, 0.6f, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        Rect f = bar->getVisibleBarFraction();
        EXPECT_NEAR(f.getMinX(), c.x0, 1e-6);
        EXPECT_NEAR(f.getMaxX(), c.x1, 1e-6);
        EXPECT_NEAR(f.getMinY(), c.y0, 1e-6);
        EXPECT_NEAR(f.getMaxY(), c.y1, 1e-6);
        Extent e = extentOf(harness.drawList());
        EXPECT_NEAR(e.minX, c.x0 * 200, 1e-3);
        EXPECT_NEAR(e.maxX, c.x1 * 200, 1e-3);
        EXPECT_NEAR(e.minY, c.y0 * 40, 1e-3);
        EXPECT_NEAR(e.maxY, c.y1 * 40, 1e-3);
        // Texture rows run top to bottom
        EXPECT_NEAR(e.minU, c.x0, 1e-6);
        EXPECT_NEAR(e.maxU, c.x1, 1e-6);
        // The bottom 40 % of the picture, y from 0 to 0.4, reads v from 0.6 to 1.
        EXPECT_NEAR(e.minV, 1 - c.y1, 1e-6);
        EXPECT_NEAR(e.maxV, 1 - c.y0, 1e-6);
    }
}

TEST_F(ProgressBarTest, ShowsOnlyThePartOfThePictureTheSpriteShows) {
    makeLeftToRightBar();
    bar->getSprite()->setTextureRect(Rect(20, 0, 100, 40));
    bar->setSprite(bar->getSprite());
    bar->setPercentage(50);
    Extent e = extentOf(harness.drawList());
    // The sprite shows 100 of the picture's 200 units, starting at 20. Half of that is 50 units
    // wide and reads u from 20 / 200 = 0.1 to 70 / 200 = 0.35.
    EXPECT_FLOAT_EQ(e.maxX - e.minX, 50);
    EXPECT_FLOAT_EQ(e.minU, 0.1f);
    EXPECT_FLOAT_EQ(e.maxU, 0.35f);
}

TEST_F(ProgressBarTest, PercentageAndSettingsAreClamped) {
    struct Case {
        // NAN compares false with everything, so clamping by comparisons alone can let it through;
        // it has to end up as 0.
        float given, kept;
    } cases[] = {{-5, 0}, {150, 100}, {NAN, 0}, {99.5f, 99.5f}};
    for (const Case& c : cases) {
        bar->setPercentage(c.given);
        EXPECT_EQ(bar->getPercentage(), c.kept) << c.given;
    }
    // Each axis is clamped to 0 to 1 by itself.
    bar->setMidpoint({-1, 2});
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 1));
    bar->setBarChangeRate({3, -1});
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
}

TEST_F(ProgressBarTest, TheBarsColourAndOpacityTintThePicture) {
    makeLeftToRightBar();
    bar->setPercentage(60);
    bar->setColor({255, 0, 128});
    bar->setOpacity(100);
    // Opacity goes into the alpha alone; the colour is not multiplied by it.
    const Color4B tinted{255, 0, 128, 100};
    for (const Vertex& v : harness.drawList().vertices()) EXPECT_EQ(v.color, tinted);

    // The bar is still at 60 % here, so it is the opacity that leaves nothing to draw.
    bar->setOpacity(0);
    EXPECT_TRUE(harness.drawList().vertices().empty());
}

TEST_F(ProgressBarTest, RadialSweepsClockwiseFromTwelveOClock) {
    bar->setType(ProgressBar::Type::Radial);
    bar->setAnchorPoint({0, 0});
    bar->setPosition(0, 0);
    bar->setMidpoint({0.5f, 0.5f});
    struct Case {
        float percentage;
        // The quadrant covered, in design units
        float area, minX, maxX, minY, maxY;
    } cases[] = {
        {25, 100 * 20, 100, 200, 20, 40},
        {50, 100 * 40, 100, 200, 0, 40},
        {75, 200 * 40 * 0.75f, 0, 200, 0, 40},
        {100, 200 * 40, 0, 200, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        bar->setPercentage(c.percentage);
        const DrawList& list = harness.drawList();
        EXPECT_NEAR(coveredArea(list), c.area, 0.5f);
        Extent e = extentOf(list);
        EXPECT_NEAR(e.minX, c.minX, 1e-3);
        EXPECT_NEAR(e.maxX, c.maxX, 1e-3);
        EXPECT_NEAR(e.minY, c.minY, 1e-3);
        EXPECT_NEAR(e.maxY, c.maxY, 1e-3);
        // Each point samples the picture where it lies
        for (const Vertex& v : list.vertices()) {
            // Holds for the inner points too, so the fill uncovers the picture without stretching
            // or turning it.
            EXPECT_NEAR(v.u, v.x / 200, 1e-5);
            EXPECT_NEAR(v.v, 1 - v.y / 40, 1e-5);
        }
    }
    // The turn is measured in fractions of the picture: an eighth ends at the top-right corner
    bar->setPercentage(12.5f);
    // The covered part is the triangle (100, 40), (200, 40), (100, 20) with area 100 * 20 / 2 =
    // 1000, an eighth of 8000. An angle of 45 degrees measured in design units would reach the top
    // edge at x 120 instead.
    Extent e = extentOf(harness.drawList());
    EXPECT_NEAR(e.maxX, 200, 1e-3);
    EXPECT_NEAR(e.minY, 20, 1e-3);
    EXPECT_NEAR(coveredArea(harness.drawList()), 200 * 40 / 8, 0.5f);

    bar->setPercentage(0);
    EXPECT_TRUE(harness.drawList().vertices().empty());
}

}  // namespace
}  // namespace engine
