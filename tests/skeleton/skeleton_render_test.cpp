/*
 * Draws skeletons through the real renderer into an offscreen window and checks the resulting
 * pixels. Without a director or a scene, the tests do the steps of a frame by hand: visit fills a
 * queue, each queued item draws into a draw list, and the renderer turns the list into pixels. One
 * test compares a posed hatchling with a stored picture; the other works out the two-colour tint
 * pixel by pixel from the source picture.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawContext.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/sdl/OffscreenWindow.h"
#include "tests/fixtures/sdl/GoldenImage.h"
#include "tests/fixtures/sdl/SdlPictures.h"

namespace engine {
namespace {

// Put in front of file names because no search paths are set up here.
const std::string kFixtures = ABC_SOURCE_DIR "/tests/fixtures/skeleton/";

// The hatchling half way up a hop, its wing raised, blinking and its beak fading out
TEST(SkeletonRender, AHatchlingMidAnimationLooksAsDrawnBefore) {
    OffscreenWindow window(160, 130, SdlRenderer::Options{});
    SkeletonNode* node = SkeletonNode::createWithJsonFile(kFixtures + "hatchling.json",
                                                          kFixtures + "hatchling.atlas");
    node->setPosition(64, 8);
    // Each animation runs on a track of its own, so the three poses combine instead of replacing
    // one another.
    node->setAnimation(0, "hop", false);
    node->setAnimation(1, "flap", true);
    node->setAnimation(2, "blink", false);
    // Nothing else drives the node here, so this one call moves all three tracks to 0.15 seconds.
    node->update(0.15f);

    const Size size{160, 130};
    DrawList list;
    DrawContext context(list, size);
    // Goes into the list before the node does, so it lies behind the hatchling and gives its faded
    // beak a known colour to blend with.
    context.addSolidRect(Rect(0, 0, size.width, size.height), {236, 240, 244, 255});
    DrawQueue queue;
    node->visit(queue, Mat4::identity(), Color4F{});
    for (const DrawItem& item : queue.items()) item.node->draw(context, item);
    window.renderer().render(list, size);

    EXPECT_TRUE(fixtures::matchesReferencePicture(window.renderer(),
                                                  kFixtures + "hatchling_mid_animation.png"));
    // Lets go of the data and the node while the window and its renderer still exist.
    SkeletonDataCache::getInstance()->clear();
    AutoreleasePool::current().drain();
}

// The body's picture scaled up to the whole window, with and without a dark colour
FramePixels drawBody(const char* dark) {
    OffscreenWindow window(64, 64, SdlRenderer::Options{});
    std::string json = R"({"bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "body", "color": "ff8040ff")";
    // The text above leaves the slot's object open so that this field can be added; the next piece
    // closes it.
    if (dark) json += std::string(R"(, "dark": ")") + dark + "\"";
    json += R"(}], "skins": [{"name": "default", "attachments": {"s": {"body":
      {"x": 32, "y": 32, "width": 64, "height": 64}}}}]})";
    auto atlas = SkeletonDataCache::getInstance()->getAtlas(kFixtures + "hatchling.atlas");
    SkeletonNode* node =
        SkeletonNode::createWithData(SkeletonJson::read(json, "tinted.json", atlas, 1));
    const Size size{64, 64};
    DrawList list;
    DrawContext context(list, size);
    DrawQueue queue;
    node->visit(queue, Mat4::identity(), Color4F{});
    for (const DrawItem& item : queue.items()) item.node->draw(context, item);
    window.renderer().render(list, size);
    // Read before the node and the atlas are let go and the window closes with the end of the
    // function.
    FramePixels frame = window.renderer().readFrame();
    AutoreleasePool::current().drain();
    SkeletonDataCache::getInstance()->clear();
    return frame;
}

// Each channel becomes light * picture + dark * (1 - picture): the picture's black turns
// into the dark colour, its white into the light one
TEST(SkeletonRender, TwoColourTintTurnsThePicturesBlackIntoTheDarkColour) {
    const FramePixels picture = fixtures::loadPng(kFixtures + "hatchling.png");
    const FramePixels light = drawBody(nullptr);
    const FramePixels tinted = drawBody("2060a0");
    ASSERT_EQ(tinted.width, 64);
    const float lightColor[3] = {1, 128 / 255.0f, 64 / 255.0f};
    const float darkColor[3] = {0x20 / 255.0f, 0x60 / 255.0f, 0xa0 / 255.0f};
    int checked = 0;
    // Window pixel 2i + 1 samples the picture between its pixels i and i + 1: take the places
    // where those four are alike, so filtering cannot blur them
    auto texel = [&](int x, int y, int c) {
        return picture.rgba[size_t(y * picture.width + x) * 4 + size_t(c)];
    };
    // Stops at 30 so that the neighbour i + 1 stays within the 32 picture pixels that fill the 64
    // of the window.
    for (int i = 1; i < 31; ++i) {
        for (int j = 1; j < 31; ++j) {
            // Half-transparent places are left out, since their colour would also depend on what
            // lies behind them.
            bool uniform = texel(i, j, 3) == 255;
            for (int c = 0; c < 4 && uniform; ++c)
                uniform = texel(i + 1, j, c) == texel(i, j, c) &&
                          texel(i, j + 1, c) == texel(i, j, c) &&
                          texel(i + 1, j + 1, c) == texel(i, j, c);
            if (!uniform) continue;
            // Four bytes per pixel in rows of 64: i = 1, j = 1 is window pixel (3, 3), which
            // begins at byte (3 * 64 + 3) * 4 = 780.
            const size_t at = size_t((2 * j + 1) * 64 + 2 * i + 1) * 4;
            for (int c = 0; c < 3; ++c) {
                const float p = texel(i, j, c) / 255.0f;
                // For red, with light 1 and dark 32 / 255, a black picture gives 32, a white one
                // 255 and a half-bright one 127.5 + 16 = 143.5.
                const float expected = 255 * (lightColor[c] * p + darkColor[c] * (1 - p));
                EXPECT_NEAR(tinted.rgba[at + size_t(c)], expected, 3) << i << "," << j << " " << c;
                // Without a dark colour the second term drops out, so black in the picture stays
                // black.
                EXPECT_NEAR(light.rgba[at + size_t(c)], 255 * lightColor[c] * p, 3);
            }
            ++checked;
        }
    }
    // Without this the test would pass even if no place were even enough to be compared.
    EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace engine
