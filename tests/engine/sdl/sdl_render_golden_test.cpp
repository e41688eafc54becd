#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/DrawContext.h"
#include "engine/render/PictureTrim.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTextRasterizer.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "engine/testing/sdl/OffscreenWindow.h"
#include "tests/fixtures/sdl/GoldenImage.h"

using namespace engine;

namespace {

// Windows built at this size show one design unit as one pixel, so positions in the scenes can be
// read as pixel positions.
const Size kDesign{1024, 768};

// Calls the colour function once per pixel at the pixel's centre, in fractions of the size: in a
// picture 4 wide, column 0 is asked for fx 0.125 and column 3 for 0.875. Rows are stored top
// first, so fy grows downwards while scene positions grow upwards.
Texture* picture(int width, int height, const char* name,
                 const std::function<Color4B(float fx, float fy)>& colour) {
    // Widened before multiplying, so the byte count is not worked out in int. Four bytes a pixel:
    // red, green, blue, alpha.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = colour((x + 0.5f) / width, (y + 0.5f) / height);
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return Texture::createWithPixels(width, height, std::move(pixels), name);
}

// The side of 4 is relied on by block(), which divides the wanted size by it; change both
// together.
Texture* solid(Color4B colour) {
    return picture(4, 4, "solid", [=](float, float) { return colour; });
}

// Red top-left, green top-right, blue bottom-left, yellow bottom-right, each shaded towards its
// corner, so any flip, turn or mapping error shows
Texture* quadrants() {
    return picture(128, 128, "quadrants", [](float fx, float fy) {
        bool right = fx >= 0.5f, bottom = fy >= 0.5f;
        // Brightest in the middle and darker outwards: 255 at the centre, falling by 40 along each
        // axis to about 175 in a corner. The result stays within a byte.
        uint8_t shade = uint8_t(255 - 80 * std::fabs(fx - 0.5f) - 80 * std::fabs(fy - 0.5f));
        if (!right && !bottom) return Color4B{shade, 30, 30, 255};
        if (right && !bottom) return Color4B{30, shade, 30, 255};
        if (!right && bottom) return Color4B{30, 30, shade, 255};
        return Color4B{shade, shade, 30, 255};
    });
}

// A card face: a checker whose straight rows show any shear
Texture* checker() {
    return picture(240, 320, "checker", [](float fx, float fy) {
        // Six columns by eight rows over 240 by 320 pixels gives square cells of 40 pixels.
        // Neighbouring cells differ in the parity of column plus row, and so in colour.
        bool odd = (int(fx * 6) + int(fy * 8)) % 2 != 0;
        return odd ? Color4B{250, 210, 70, 255} : Color4B{60, 110, 210, 255};
    });
}

// How many bytes of two frames of one size differ, and by how many levels at most
struct FrameDifference {
    size_t differing = 0;
    int worst = 0;
};

// Walks the length of the first frame and indexes the second with it, so callers must have checked
// that the sizes agree.
FrameDifference differenceOf(const FramePixels& drawn, const FramePixels& expected) {
    FrameDifference difference;
    for (size_t i = 0; i < drawn.rgba.size(); ++i) {
        // Subtracted as int, since a difference of bytes can be negative: 10 against 12 gives 2
        // levels.
        const int apart = std::abs(int(drawn.rgba[i]) - int(expected.rgba[i]));
        difference.differing += apart > 0 ? 1 : 0;
        difference.worst = std::max(difference.worst, apart);
    }
    return difference;
}

// No byte more than a level apart, and fewer than one in 10,000 apart at all
::testing::AssertionResult nearlyTheSame(const FramePixels& drawn, const FramePixels& expected) {
    // Must come before differenceOf, which would read past the end of a shorter second frame.
    if (drawn.width != expected.width || drawn.height != expected.height ||
        drawn.rgba.size() != expected.rgba.size())
        return ::testing::AssertionFailure() << "the frames differ in size";
    const auto [differing, worst] = differenceOf(drawn, expected);
    // A 1024 by 768 frame has 3,145,728 bytes, so at most 313 may differ, each by one level. Two
    // empty frames fail, because 0 is not less than 0, so a readback that gave nothing cannot pass
    // as a match.
    if (worst <= 1 && differing < drawn.rgba.size() / 10000) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " bytes apart, by up to " << worst << " levels";
}

Sprite* spriteAt(Texture* texture, Vec2 position) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(position);
    return sprite;
}

// A picture put on the frame scaled, turned, flipped, blended and faded as it says
struct Placement {
    // Filled by position in the tests' tables, so the order of the fields matters. An entry that
    // stops after the position is drawn at its own size, upright and opaque.
    Texture* texture;
    Vec2 at;
    float scale = 1, rotation = 0;
    bool flipped = false;
    BlendMode blend = BlendMode::Normal;
    uint8_t opacity = 255;
};

// Adds the sprites in table order, which is how a table decides what overlaps what and which
// pictures follow each other in the draw list.
void place(Scene* scene, const std::vector<Placement>& placements) {
    for (const Placement& p : placements) {
        Sprite* sprite = spriteAt(p.texture, p.at);
        sprite->setScale(p.scale);
        sprite->setRotation(p.rotation);
        sprite->setFlippedX(p.flipped);
        sprite->setBlendMode(p.blend);
        sprite->setOpacity(p.opacity);
        scene->addChild(sprite);
    }
}

// A sky-to-sand gradient over the whole design area, so the vertical direction shows
Sprite* background() {
    // Runs from about {123, 181, 229} in the top row to {236, 228, 200} in the bottom one. No
    // channel leaves its range for fy between 0 and 1.
    Texture* gradient = picture(16, 16, "background", [](float, float fy) {
        return Color4B{uint8_t(120 + 120 * fy), uint8_t(180 + 50 * fy), uint8_t(230 - 30 * fy),
                       255};
    });
    Sprite* sprite = spriteAt(gradient, {kDesign.width / 2, kDesign.height / 2});
    sprite->setScale(kDesign.width / 16, kDesign.height / 16);
    return sprite;
}

Sprite* block(Color4B colour, Vec2 position, Size size) {
    // The scale comes from the 4 pixel side of solid(): a block of 900 by 80 is the picture scaled
    // 225 by 20. The position is the block's centre.
    Sprite* sprite = spriteAt(solid(colour), position);
    sprite->setScale(size.width / 4, size.height / 4);
    return sprite;
}

// The two values that the test of the comparison itself varies. The defaults are what the stored
// "transforms" picture shows, so changing one means renewing that picture.
struct TransformsScene {
    float rotation = 30;
    uint8_t opacity = 128;
};

Scene* transformsScene(const TransformsScene& params) {
    Scene* scene = Scene::create();
    scene->addChild(background());
    Sprite* turned = spriteAt(quadrants(), {200, 560});
    turned->setRotation(params.rotation);
    turned->setScale(1.4f);
    scene->addChild(turned);
    // A skew on its own, then an uneven scale combined with a turn, so an error in one part of the
    // matrix or in the order of its parts moves the corners.
    Sprite* skewed = spriteAt(quadrants(), {520, 560});
    skewed->setSkewX(25);
    skewed->setScale(1.2f);
    scene->addChild(skewed);
    Sprite* squashed = spriteAt(quadrants(), {830, 560});
    squashed->setScale(1.6f, 0.7f);
    squashed->setRotation(-15);
    scene->addChild(squashed);

    // A dark band from y 160 to 240 behind the two see-through sprites. The faded one is 192 tall
    // and spans y 104 to 296, so it blends over the dark band and the light background alike.
    scene->addChild(block({40, 40, 60, 255}, {512, 200}, {900, 80}));
    Sprite* faded = spriteAt(quadrants(), {300, 200});
    faded->setOpacity(params.opacity);
    faded->setScale(1.5f);
    scene->addChild(faded);
    // Tint and opacity together on a turned sprite, so both have to reach the vertex colours.
    Sprite* tinted = spriteAt(quadrants(), {720, 200});
    tinted->setColor({255, 128, 0});
    tinted->setOpacity(params.opacity);
    tinted->setRotation(45);
    scene->addChild(tinted);
    return scene;
}

Scene* anchorsScene() {
    Scene* scene = Scene::create();
    scene->addChild(background());
    // Pairs with the anchors below by index. The first and third sprites lie to opposite sides of
    // their points: anchor {0, 0} at x 200 covers 200 to 328, and anchor {1, 1} at x 820 covers
    // 692 to 820.
    const Vec2 points[] = {{200, 500}, {512, 500}, {820, 500}, {512, 200}};
    const Vec2 anchors[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        Sprite* sprite = spriteAt(quadrants(), points[i]);
        sprite->setAnchorPoint(anchors[i]);
        // The last one turns about its bottom-left corner
        if (i == 3) sprite->setRotation(45);
        scene->addChild(sprite);
        // A white marker on the point itself, added after the sprite so that it stays visible on
        // top. It shows in the picture whether the anchor really landed there.
        scene->addChild(block({255, 255, 255, 255}, points[i], {10, 10}));
    }
    return scene;
}

// Off the camera's centre line: SDL 2.26's software rasteriser leaves holes in triangles whose
// edge lies exactly on it
Sprite* turnedCard() {
    // A y of 400 puts the card 16 above the middle of the 768 high frame.
    Sprite* card = spriteAt(checker(), {512, 400});
    card->setRotation3D({0, 36.4f, 0});
    return card;
}

Scene* cardScene() {
    Scene* scene = Scene::create();
    scene->addChild(background());
    scene->addChild(turnedCard());
    return scene;
}

Scene* progressScene() {
    Scene* scene = Scene::create();
    scene->addChild(background());
    Texture* rainbow = picture(400, 60, "rainbow", [](float fx, float fy) {
        return Color4B{uint8_t(255 * (1 - fx)), uint8_t(200 * fy + 40), uint8_t(255 * fx), 255};
    });
    // Empty, partly filled and full. The two ends catch a bar that draws a sliver at 0 or stops
    // short at 100.
    const float percentages[] = {0, 37, 100};
    for (int i = 0; i < 3; ++i) {
        Vec2 at{512, 600 - 200.0f * i};
        // A dark trough 10 larger than the 400 by 60 bar on each side, added first so that the
        // unfilled part shows it.
        scene->addChild(block({30, 30, 30, 255}, at, {420, 80}));
        ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(rainbow));
        bar->setType(ProgressBar::Type::Bar);
        // The midpoint lies on the left edge and the change rate has only an x part, so the
        // percentage acts along the width and the height stays whole.
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(percentages[i]);
        bar->setPosition(at);
        scene->addChild(bar);
    }
    return scene;
}

// Labels sit on whole pixels by their corner: a picture straddling pixels is filtered by one
// rasteriser and not the other
Label* labelAt(const std::string& text, float size, Vec2 corner) {
    // Anchored at {0, 0}, so a whole-numbered position puts the corner on a pixel boundary
    // whatever the size of the text. A centred label with an odd width would start on half a
    // pixel.
    Label* label = Label::createWithTTF(text, "arial.ttf", size);
    label->setAnchorPoint({0, 0});
    label->setPosition(corner);
    return label;
}

Scene* labelsScene() {
    Scene* scene = Scene::create();
    scene->addChild(background());
    Label* shadowed = labelAt("Shadow ABC", 72, {320, 630});
    // Scene y grows upwards, so a negative height puts the shadow below the text.
    shadowed->enableShadow({0, 0, 0, 255}, Size(5, -5));
    scene->addChild(shadowed);
    Label* bold = labelAt("Bold ABC", 72, {60, 480});
    bold->enableBold();
    bold->setTextColor({200, 20, 20, 255});
    scene->addChild(bold);
    Label* italic = labelAt("Italic ABC", 72, {560, 480});
    italic->enableItalics();
    italic->setTextColor({20, 40, 180, 255});
    scene->addChild(italic);

    // A fixed box, text at its bottom right, two lines
    const Size box{480, 220};
    scene->addChild(block({40, 70, 40, 255}, {512, 250}, box));
    // Centred rather than placed by its corner, which still lands on whole pixels because the box
    // is even: 512 - 240 = 272 and 250 - 110 = 140.
    Label* boxed = Label::createWithTTF("Right\nand bottom", "arial.ttf", 56, box,
                                        TextHAlignment::Right, TextVAlignment::Bottom);
    boxed->enableShadow({255, 120, 0, 255}, Size(3, -3));
    boxed->setPosition(512, 250);
    scene->addChild(boxed);
    return scene;
}

Scene* globalZScene() {
    Scene* scene = Scene::create();
    scene->addChild(background());
    Node* group = Node::create();
    scene->addChild(group);
    // Local order alone would draw red over green
    group->addChild(block({220, 40, 40, 255}, {420, 420}, {260, 260}), 10);
    // Overlaps red, and the blue block added last overlaps both: the three share x 510 to 550 and
    // y 290 to 430, so the frame shows each pair's order.
    Sprite* green = block({40, 200, 60, 255}, {540, 360}, {260, 260});
    // Has to win over red's local order of 10 and over blue, which is added later outside the
    // group. Both keep their default global order.
    green->setGlobalZOrder(1);
    group->addChild(green, 0);
    // A later sibling of the group covers red but not the green above everything
    scene->addChild(block({40, 60, 220, 255}, {640, 300}, {260, 260}));
    return scene;
}

// The two ends of the fade. They differ in the middle of the frame, so the picture tells which
// scene is being shown.
Scene* twoScenesFade(bool outgoing) {
    Scene* scene = Scene::create();
    scene->addChild(background());
    if (outgoing) {
        Sprite* sprite = spriteAt(quadrants(), {512, 384});
        sprite->setScale(3);
        scene->addChild(sprite);
    } else {
        scene->addChild(block({250, 140, 30, 255}, {512, 384}, {600, 400}));
    }
    return scene;
}

class RenderGoldenTest : public ::testing::TestWithParam<bool> {
protected:
    static TestHarness::Options options() {
        TestHarness::Options o;
        o.frameSize = kDesign;
        o.designSize = kDesign;
        return o;
    }
    void SetUp() override { TextRasterizer::set(&text); }
    void TearDown() override {
        TextRasterizer::set(nullptr);
        TextRasterizer::setScale(1);
    }

    // With outlines as this renderer wants them, as the director draws for it
    void draw() {
        // The list has to be made for the renderer that draws it, so the renderer is asked whether
        // it takes outlines.
        Director::getInstance()->drawScene(list, window.renderer().drawsOutlines());
        window.renderer().render(list, kDesign);
    }
    // Draws once, straight after the scene is started. Tests that need a later moment advance the
    // harness and call draw() themselves.
    void show(Scene* scene) {
        harness.runScene(scene);
        draw();
    }
    // References come from the accelerated renderer; the software one is held to them
    ::testing::AssertionResult matches(const std::string& name) {
        return fixtures::matchesGolden(window.renderer(), name, !software());
    }
    bool software() const { return GetParam(); }

    TestHarness harness{options()};
    // Kept between calls, so a test can add to what the director drew, count its pixels or render
    // it again.
    DrawList list;
    static SdlRenderer::Options rendererOptions(bool software) {
        SdlRenderer::Options o;
        o.software = software;
        return o;
    }

    OffscreenWindow window{int(kDesign.width), int(kDesign.height), rendererOptions(GetParam())};
    SdlTextRasterizer text;
};

TEST_P(RenderGoldenTest, SpritesRotatedScaledSkewedAndHalfTransparent) {
    show(transformsScene({}));
    EXPECT_TRUE(matches("transforms"));
}

// Shows that the comparison is strict enough to be worth having: two degrees more rotation, or an
// opacity of 110 instead of 128, must be rejected.
TEST_P(RenderGoldenTest, TheComparisonCatchesAWrongTurnOrOpacity) {
    const FramePixels reference = fixtures::loadPng(fixtures::goldenPath("transforms"));
    // Without this a reference that failed to load would make the two expected mismatches below
    // come true for the wrong reason.
    ASSERT_FALSE(reference.rgba.empty());
    show(transformsScene({.rotation = 32}));
    EXPECT_FALSE(fixtures::matchesReference(window.renderer().readFrame(), reference));
    show(transformsScene({.opacity = 110}));
    EXPECT_FALSE(fixtures::matchesReference(window.renderer().readFrame(), reference));
}

TEST_P(RenderGoldenTest, AnchorPointsPlaceAndTurnSprites) {
    show(anchorsScene());
    EXPECT_TRUE(matches("anchors"));
}

TEST_P(RenderGoldenTest, ACardTurnedAboutItsVerticalAxisIsInPerspectiveWithoutShear) {
    show(cardScene());
    EXPECT_TRUE(matches("card_turned"));
}

// Draws the turned card the wrong way on purpose, to show that the "card_turned" reference tells
// perspective from shear.
TEST_P(RenderGoldenTest, TheSameCardAsTwoAffineTrianglesShearsAndFailsTheComparison) {
    const FramePixels reference = fixtures::loadPng(fixtures::goldenPath("card_turned"));
    ASSERT_FALSE(reference.rgba.empty());
    Scene* scene = Scene::create();
    scene->addChild(background());
    harness.runScene(scene);
    // A copy that hides the fixture's list of the same name. It holds the background alone, and
    // the card is added by hand as a single quad.
    DrawList list = harness.drawList();

    // The card's corners in perspective, but one quad: the picture shears along its diagonal
    Sprite* card = turnedCard();
    DrawContext context(list, kDesign);
    // The card is never added to the scene, so its matrix comes from its own position and turn
    // alone.
    Mat4 matrix = card->getNodeToWorldMatrix();
    Size size = card->getContentSize();
    Vec2 corners[4] = {context.project(matrix, 0, 0), context.project(matrix, size.width, 0),
                       context.project(matrix, 0, size.height),
                       context.project(matrix, size.width, size.height)};
    // In the order of the corners: bottom left, bottom right, top left, top right. Texture rows
    // start at the top, so the lower corners take v = 1.
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Vertex quad[4];
    // A vertex carries a flat position and no depth, so the texture is spread evenly over each of
    // the quad's two triangles. That gives the shear although the corners are right.
    for (int i = 0; i < 4; ++i) quad[i] = {corners[i].x, corners[i].y, {}, uv[i][0], uv[i][1]};
    list.addQuad(card->getTexture(), BlendMode::Normal, quad);
    window.renderer().render(list, kDesign);
    EXPECT_FALSE(fixtures::matchesReference(window.renderer().readFrame(), reference));
}

// Round pictures with clear corners and an E whose arms leave gaps, turned, magnified, shrunk,
// flipped and added on, drawn as their outlines and as whole rectangles: the same frame, fewer
// pixels filled
TEST_P(RenderGoldenTest, OutlinesDrawTheSameFrameWithFewerPixels) {
    // The same draw list would be compared with itself if the renderer took no outlines, and the
    // pixel count could not drop.
    if (!window.renderer().drawsOutlines()) GTEST_SKIP() << "this renderer draws rectangles";
    Texture* disc = picture(64, 64, "disc", [](float fx, float fy) {
        const float dx = fx - 0.5f, dy = fy - 0.5f;
        // A radius of about 0.447 of the side, or 28.6 of 64 pixels, which leaves the four corners
        // clear for an outline to cut off.
        const bool inside = dx * dx + dy * dy < 0.2f;
        return Color4B{uint8_t(255 * fx), uint8_t(255 * fy), 90,
                       inside ? uint8_t(255) : uint8_t(0)};
    });
    // Drawn as bands that must meet without a seam; its edges half see-through
    Texture* letter = picture(48, 64, "letter", [](float fx, float fy) {
        // Three arms joined by a stem on the left, with clear gaps between fy 0.2 and 0.42 and
        // between 0.58 and 0.8.
        const bool arm = fy < 0.2f || fy > 0.8f || (fy > 0.42f && fy < 0.58f);
        const bool inside = fx < 0.3f || (arm && fx < 0.9f);
        // Of 48 columns this takes the 12th and 13th, counted from 0, with centres at 0.260 and
        // 0.281. They get alpha 140, so a place covered twice by overlapping bands would show.
        const bool edge = fx > 0.26f && fx < 0.3f;
        return Color4B{uint8_t(200 * fy), 60, uint8_t(255 * fx),
                       inside ? uint8_t(edge ? 140 : 255) : uint8_t(0)};
    });
    Scene* scene = Scene::create();
    scene->addChild(background());
    place(scene, {
                     {disc, {150, 550}, 3.0f, 20, false, BlendMode::Normal},
                     {disc, {450, 550}, 0.6f, -35, true, BlendMode::Normal},
                     {disc, {750, 550}, 5.5f, 0, false, BlendMode::Additive},
                     {disc, {300, 200}, 1.0f, 45, true, BlendMode::Additive},
                     {disc, {700, 200}, 2.2f, 10, false, BlendMode::Normal},
                     {letter, {520, 380}, 3.3f, 0, false, BlendMode::Normal},
                     {letter, {880, 330}, 2.7f, -25, true, BlendMode::Normal},
                     {letter, {120, 260}, 1.6f, 70, false, BlendMode::Additive},
                 });
    harness.runScene(scene);

    // The scene does not move between the two passes, so the flag for outlines is the one thing
    // that differs.
    Director::getInstance()->drawScene(list, false);
    window.renderer().render(list, kDesign);
    const FramePixels rectangles = window.renderer().readFrame();
    // Counted now, because the list is filled anew for the outlines below.
    const double rectanglePixels = window.renderer().drawnPixels(list);
    Director::getInstance()->drawScene(list, true);
    window.renderer().render(list, kDesign);
    const FramePixels outlines = window.renderer().readFrame();

    EXPECT_LT(window.renderer().drawnPixels(list), rectanglePixels);
    // Texture coordinates interpolated over other triangles round a level apart here and there
    EXPECT_TRUE(nearlyTheSame(outlines, rectangles));
}

// The picture as a decode keeps it: trimmed to its content, its outline worked out on the whole
RefPtr<Texture> trimmedCopy(const Texture& whole) {
    DecodedPicture decoded;
    takeContent(decoded,
                RgbaRows::of(whole.getTexels(), whole.getPixelsWide(), whole.getPixelsHigh()));
    decoded.outline = whole.getVisibleOutline({0, 0, whole.getPixelsWide(), whole.getPixelsHigh()});
    return RefPtr<Texture>(Texture::createFromDecoded(std::move(decoded), "trimmed"));
}

TEST_P(RenderGoldenTest, APictureTrimmedToItsContentDrawsTheSameFrame) {
    // A small shape in a large clear picture, as the between-level frames are, coloured under
    // its clear pixels as painting programs leave them
    RefPtr<Texture> whole(picture(200, 160, "whole", [](float fx, float fy) {
        const float dx = fx - 0.3f, dy = fy - 0.6f;
        const bool inside = dx * dx + dy * dy < 0.02f;
        return inside ? Color4B{uint8_t(255 * fx), uint8_t(255 * fy), 90, uint8_t(255 * fy)}
                      : Color4B{uint8_t(255 * fx), 40, 200, 0};
    }));
    RefPtr<Texture> trimmed = trimmedCopy(*whole);
    ASSERT_TRUE(trimmed);
    ASSERT_TRUE(trimmed->isTrimmed());
    EXPECT_LT(trimmed->getTexels().size(), whole->getTexels().size() / 4);

    auto scene = [&](Texture* texture) {
        Scene* scene = Scene::create();
        scene->addChild(background());
        struct Placement {
            Vec2 at;
            float scale, rotation;
            bool flipped;
            BlendMode blend;
            // Part of the picture, reaching past its content on some sides
            Rect part;
        } placements[] = {
            {{250, 500}, 2.5f, 0, false, BlendMode::Normal, {0, 0, 200, 160}},
            {{700, 520}, 1.7f, 30, true, BlendMode::Normal, {0, 0, 200, 160}},
            {{300, 200}, 3.1f, -20, false, BlendMode::Additive, {0, 0, 200, 160}},
            {{750, 220}, 4.0f, 0, true, BlendMode::Normal, {40, 70, 90, 60}},
        };
        for (const Placement& p : placements) {
            Sprite* sprite = spriteAt(texture, p.at);
            sprite->setTextureRect(p.part);
            sprite->setScale(p.scale);
            sprite->setRotation(p.rotation);
            sprite->setFlippedX(p.flipped);
            sprite->setBlendMode(p.blend);
            scene->addChild(sprite);
        }
        return scene;
    };
    show(scene(whole.get()));
    const FramePixels expected = window.renderer().readFrame();
    show(scene(trimmed.get()));
    const FramePixels drawn = window.renderer().readFrame();
    // Outlines of parts of it are worked out on its content, so they may differ as above
    EXPECT_TRUE(nearlyTheSame(drawn, expected));
}

// A picture larger than a frame's upload slice, sent ahead in slices of rows, draws what it
// draws uploaded whole at its first draw, however many of its rows went before that draw
TEST_P(RenderGoldenTest, APictureSentAheadInSlicesOfRowsDrawsTheSameFrame) {
    constexpr int kWide = 1600, kHigh = 1000;
    const size_t rowBytes = size_t(kWide) * 4;
    ASSERT_GT(rowBytes * kHigh, SdlRenderer::kUploadSliceBytes);
    // Colours change from each row to the next, so a slice landing on the wrong rows shows; the
    // clear margin around the content is trimmed away, as in a decoded picture
    auto large = [] {
        RefPtr<Texture> whole(picture(kWide, kHigh, "large", [](float fx, float fy) {
            const bool inside = fx > 0.2f && fx < 0.8f && fy > 0.15f && fy < 0.9f;
            const int row = int(fy * kHigh);
            return Color4B{uint8_t(row * 37), uint8_t(fx * 255), uint8_t(row * 11 + 60),
                           uint8_t(inside ? 255 : 0)};
        }));
        return trimmedCopy(*whole);
    };
    auto scene = [](Texture* texture) {
        Scene* scene = Scene::create();
        scene->addChild(background());
        Sprite* sprite = spriteAt(texture, {512, 384});
        sprite->setScale(0.6f);
        scene->addChild(sprite);
        return scene;
    };
    RefPtr<Texture> reference = large();
    ASSERT_TRUE(reference && reference->isTrimmed());
    show(scene(reference.get()));
    const FramePixels expected = window.renderer().readFrame();

    // The first slice's whole rows go with uploadAhead, the rest in later frames
    const size_t leftAfterFirstSlice =
        (size_t(kHigh) - SdlRenderer::kUploadSliceBytes / rowBytes) * rowBytes;
    const struct {
        const char* name;
        // 0: none before the draw
        size_t frameBudget;
        int framesBeforeDraw;
    } cases[] = {
        {"drawn before the rest went", 0, 0},
        {"drawn with a part still waiting", size_t(1) << 20, 1},
        {"drawn after the rest went a megabyte a frame", size_t(1) << 20, 100},
        {"drawn after the rest went in one frame", SdlRenderer::kUploadSliceBytes, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> texture = large();
        window.renderer().uploadAhead(*texture);
        size_t continued = 0;
        for (int frame = 0; frame < c.framesBeforeDraw; ++frame) {
            const size_t sent = window.renderer().continueUploads(c.frameBudget);
            // Whole rows, never more than the frame's budget
            EXPECT_LE(sent, c.frameBudget);
            EXPECT_EQ(sent % rowBytes, 0u);
            continued += sent;
        }
        EXPECT_EQ(continued,
                  std::min(leftAfterFirstSlice,
                           size_t(c.framesBeforeDraw) * (c.frameBudget / rowBytes) * rowBytes));
        show(scene(texture.get()));
        const FrameDifference difference = differenceOf(window.renderer().readFrame(), expected);
        EXPECT_EQ(difference.differing, 0u) << "up to " << difference.worst << " levels apart";
        // Nothing is left for later frames once it was drawn
        EXPECT_EQ(window.renderer().continueUploads(SdlRenderer::kUploadSliceBytes), 0u);
    }
}

// Colours that change from every pixel to the next, so a sample between texels shows
Texture* speckled(int width, int height, const char* name,
                  const std::function<uint8_t(float fx, float fy)>& alpha) {
    return picture(width, height, name, [=](float fx, float fy) {
        // Undoes the half-pixel step in picture(): fx times the width is x + 0.5, and the cast
        // drops the half.
        const int x = int(fx * float(width)), y = int(fy * float(height));
        // The products wrap at 256 on purpose. Red steps by 71 from one column to the next, so x =
        // 3 gives 213 and x = 4 gives 28 in the top row, and even a slight mix of neighbours
        // changes the byte.
        return Color4B{uint8_t(x * 71 + y * 13), uint8_t((x * 29) ^ (y * 47)), uint8_t(x * y),
                       alpha(fx, fy)};
    });
}

// Pictures on whole pixels are sampled nearest, the rest linearly, one picture switching between
// the two within a frame and ending on whole pixels: the very frame of sampling everything
// linearly
TEST_P(RenderGoldenTest, PicturesOnWholePixelsDrawTheSameFrameAsLinearSampling) {
    const auto opaque = [](float, float) { return uint8_t(255); };
    const auto round = [](float fx, float fy) {
        const float dx = fx - 0.5f, dy = fy - 0.5f;
        return uint8_t(dx * dx + dy * dy < 0.2f ? 255 : 0);
    };
    // As large as the frame and drawn at its own size, so each texel meets one pixel.
    Texture* backdrop = speckled(int(kDesign.width), int(kDesign.height), "backdrop", opaque);
    Texture* tile = speckled(64, 48, "tile", opaque);
    Texture* disc = speckled(64, 64, "disc", round);
    Texture* other = speckled(32, 32, "other", opaque);
    RefPtr<Texture> whole(speckled(200, 160, "whole", [](float fx, float fy) {
        const float dx = fx - 0.3f, dy = fy - 0.6f;
        return uint8_t(dx * dx + dy * dy < 0.02f ? 255 * fy : 0);
    }));
    RefPtr<Texture> trimmed = trimmedCopy(*whole);
    ASSERT_TRUE(trimmed && trimmed->isTrimmed());

    Scene* scene = Scene::create();
    scene->addChild(spriteAt(backdrop, {kDesign.width / 2, kDesign.height / 2}));
    // The tile keeps changing between cases that allow nearest sampling and cases that do not. At
    // {100, 600} its left edge is at 68, while at 600.5 it is at 568.5, and turned or scaled ones
    // do not line up either. Other pictures in between break up the batches, and the last tile is
    // on whole pixels again.
    place(scene, {
                     {tile, {100, 600}},
                     {other, {200, 600}},
                     {tile, {300, 600}, 1, 30},
                     {other, {400, 600}},
                     {tile, {500, 600}, 1, 0, false, BlendMode::Normal, 128},
                     {other, {550, 600}},
                     {tile, {600.5f, 600}},
                     {other, {700, 600}},
                     {tile, {800, 600}, 2},
                     {tile, {900, 600}, 1, 0, false, BlendMode::Additive},
                     {tile, {100, 400}, 0.5f},
                     {disc, {200, 400}},
                     {disc, {300, 400}, 1, 0, false, BlendMode::Additive, 128},
                     {disc, {400, 400}, 1, 15},
                     {disc, {500, 400}},
                     {trimmed.get(), {700, 400}},
                     {trimmed.get(), {700, 200}, 1, 0, false, BlendMode::Additive, 128},
                     {trimmed.get(), {900, 200.5f}},
                     {tile, {500, 100}},
                 });
    harness.runScene(scene);
    Director::getInstance()->drawScene(list, window.renderer().drawsOutlines());
    // The dark pass of a two-colour tint, on whole pixels and not, another picture between
    for (float x : {100.0f, 300.25f}) {
        const Color4B c{255, 255, 255, 255};
        // The quad is 64 by 48, the tile's own size, so at x = 100 texels and pixels coincide and
        // at 300.25 they are a quarter apart.
        const Vertex corners[4] = {
            {x, 100, c, 0, 1}, {x + 64, 100, c, 1, 1}, {x, 148, c, 0, 0}, {x + 64, 148, c, 1, 0}};
        // Two triangles sharing the edge between corners 1 and 2.
        const int indices[6] = {0, 1, 2, 1, 3, 2};
        list.addTriangles(tile, BlendMode::Additive, corners, 4, indices, 6, true);
        // A picture of 32 by 32 stretched over 64 by 48, so this one needs linear sampling at
        // either position.
        list.addTriangles(other, BlendMode::Normal, corners, 4, indices, 6);
    }

    SdlRenderer::Options linearOptions = rendererOptions(software());
    // Turns the choice of sampling off, which makes this second renderer the yardstick. It keeps
    // the same rasteriser, as two rasterisers may round differently.
    linearOptions.nearestWhereExact = false;
    OffscreenWindow linear(int(kDesign.width), int(kDesign.height), linearOptions);
    linear.renderer().render(list, kDesign);
    const FramePixels expected = linear.renderer().readFrame();
    // Twice, the second frame starting from the sampling the first one left
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        window.renderer().render(list, kDesign);
        const FramePixels drawn = window.renderer().readFrame();
        // Stops here if the sizes differ, because differenceOf relies on them being equal.
        ASSERT_EQ(drawn.rgba.size(), expected.rgba.size());
        const auto [differing, worst] = differenceOf(drawn, expected);
        // No tolerance, unlike nearlyTheSame: the triangles are the same in both frames, so the
        // sampling alone could cause a difference.
        EXPECT_EQ(differing, 0u) << "bytes apart, by up to " << worst << " levels";
    }
}

TEST_P(RenderGoldenTest, ProgressBarsShowTheirPercentage) {
    show(progressScene());
    EXPECT_TRUE(matches("progress"));
}

TEST_P(RenderGoldenTest, LabelsWithShadowBoldItalicAndAlignment) {
    show(labelsScene());
    EXPECT_TRUE(matches("labels"));
}

// In a frame of twice the design's pixels the labels are rasterised for it: the layout of the
// design-size frame, the glyphs drawn at the pixels they land on
TEST_P(RenderGoldenTest, LabelsInAFrameOfTwiceTheDesignPixelsAreDrawnForThem) {
    TextRasterizer::setScale(2);
    OffscreenWindow large(2048, 1536, rendererOptions(software()));
    harness.runScene(labelsScene());
    large.renderer().render(harness.drawList(), kDesign);
    EXPECT_TRUE(fixtures::matchesGolden(large.renderer(), "labels_2x", !software()));
}

TEST_P(RenderGoldenTest, GlobalZOrderDrawsAboveLocalOrder) {
    show(globalZScene());
    EXPECT_TRUE(matches("global_z"));
}

TEST_P(RenderGoldenTest, AFadeDarkensTheOldSceneThenBrightensTheNewOne) {
    harness.runScene(twoScenesFade(true));
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, twoScenesFade(false)));
    // The fade lasts one second and 15 frames are a quarter of it, after one extra frame at the
    // start. The later checks each move on by another 15.
    harness.advanceFrames(1 + 15);
    draw();
    EXPECT_TRUE(matches("fade_quarter"));

    // Halfway the screen is black
    harness.advanceFrames(15);
    draw();
    FramePixels midpoint = window.renderer().readFrame();
    // An empty frame would leave the maximum at 0 and pass as black.
    ASSERT_FALSE(midpoint.rgba.empty());
    int brightest = 0;
    // Steps by whole pixels and looks at three of the four bytes, since alpha says nothing about
    // brightness.
    for (size_t i = 0; i < midpoint.rgba.size(); i += 4)
        brightest = std::max({brightest, int(midpoint.rgba[i]), int(midpoint.rgba[i + 1]),
                              int(midpoint.rgba[i + 2])});
    EXPECT_LE(brightest, 1);

    harness.advanceFrames(15);
    draw();
    EXPECT_TRUE(matches("fade_three_quarters"));
}

TEST_P(RenderGoldenTest, EachTextureIsUploadedOnce) {
    show(transformsScene({}));
    // Taken after the first draw, which may upload. The three redraws after it must add nothing.
    uint64_t uploads = window.renderer().uploadCount();
    for (int i = 0; i < 3; ++i) draw();
    EXPECT_EQ(window.renderer().uploadCount(), uploads);
}

TEST_P(RenderGoldenTest, APictureTooLargeToUploadIsLoggedOnceAndTheRestStillDraws) {
    Scene* scene = globalZScene();
    // Wider than OpenGL's limit here; the software renderer has none. Off screen either way
    Sprite* huge =
        spriteAt(picture(20000, 2, "huge", [](float, float) { return Color4B{}; }), {-30000, 100});
    // Centred at x -30000 and 20000 wide, it spans -40000 to -20000, so the frame must still equal
    // the plain "global_z" picture.
    scene->addChild(huge);
    // With the two calls below this makes three frames, so a message written on each frame would
    // be counted three times.
    show(scene);
    draw();
    draw();
    EXPECT_TRUE(matches("global_z"));
    size_t expected = software() ? 0 : 1;
    EXPECT_EQ(std::count_if(harness.logLines().begin(), harness.logLines().end(),
                            [](const std::string& line) {
                                return line.find("cannot upload huge") != std::string::npos;
                            }),
              expected);
}

TEST_P(RenderGoldenTest, ScreenshotsAreThePngOfTheFrame) {
    show(globalZScene());
    std::string path = harness.dataDir() + "/shot.png";
    // A screenshot that was not written ends the test before the file is loaded.
    ASSERT_TRUE(window.renderer().saveScreenshot(path));
    FramePixels saved = fixtures::loadPng(path);
    EXPECT_EQ(saved.width, 1024);
    EXPECT_EQ(saved.height, 768);
    // PNG loses nothing, so the bytes must agree exactly.
    EXPECT_EQ(saved.rgba, window.renderer().readFrame().rgba);
}

TEST_P(RenderGoldenTest, AWindowThatPresentsKeepsItsFrameForScreenshots) {
    SdlRenderer::Options options = rendererOptions(software());
    // Once a frame has been presented its back buffer need not hold the picture any more, so the
    // renderer has to keep it somewhere it can still be read.
    options.presentToWindow = true;
    OffscreenWindow presenting(int(kDesign.width), int(kDesign.height), options);
    harness.runScene(globalZScene());
    presenting.renderer().render(harness.drawList(), kDesign);
    EXPECT_TRUE(fixtures::matchesGolden(presenting.renderer(), "global_z", false));
}

// How far the scene of the surround pictures reaches beyond the design area on each side, in
// design units: as far as a 21:9 window shows beside the frame and a 3:4 one above and below it
constexpr float kBeyondSide = 384, kBeyondAbove = 299;

// A scene that goes on beyond the frame: a background wider and taller than the design area, a
// block walking in across the frame's left edge, one wholly above the frame, one wholly right
Scene* surroundScene() {
    Scene* scene = Scene::create();
    Texture* gradient = picture(16, 16, "wide background", [](float fx, float fy) {
        return Color4B{uint8_t(120 + 120 * fy), uint8_t(160 + 60 * fx), uint8_t(230 - 30 * fy),
                       255};
    });
    Sprite* wide = spriteAt(gradient, {kDesign.width / 2, kDesign.height / 2});
    wide->setScale((kDesign.width + 2 * kBeyondSide) / 16,
                   (kDesign.height + 2 * kBeyondAbove) / 16);
    scene->addChild(wide);
    scene->addChild(block({220, 40, 40, 255}, {0, 300}, {200, 200}));
    scene->addChild(block({40, 60, 220, 255}, {512, 868}, {300, 100}));
    scene->addChild(block({40, 200, 60, 255}, {1124, 500}, {120, 300}));
    return scene;
}

// A wide window shows the game in a 4:3 frame in its middle, the very picture a window of the
// frame's size shows, and beside it the scene's own nodes at the frame's scale, not dimmed: the
// block walking in across the frame's edge goes on past it unbroken. Where nothing is drawn
// the output is plain
TEST_P(RenderGoldenTest, AWideWindowShowsTheFrameAsItIsAndTheSceneGoingOnBesideIt) {
    OffscreenWindow plain(720, 540, rendererOptions(software()));
    OffscreenWindow wide(960, 540, rendererOptions(software()));
    wide.renderer().setFrameArea(Rect(120.0f / 960, 0, 720.0f / 960, 1));
    Scene* scene = globalZScene();
    // Half in the frame, half beside it: at 720 / 1024 pixels a unit its 256 units are 180
    // whole pixels, 90 of them out from the frame
    scene->addChild(block({250, 200, 30, 255}, {0, 384}, {256, 256}));
    harness.runScene(scene);
    plain.renderer().render(harness.drawList(), kDesign);
    wide.renderer().render(harness.drawList(), kDesign);
    const FramePixels expected = plain.renderer().readFrame();
    const FramePixels shown = wide.renderer().readFrame();
    ASSERT_EQ(shown.width, 960);
    ASSERT_EQ(shown.height, 540);
    auto at = [](const FramePixels& f, int x, int y) {
        return &f.rgba[(size_t(y) * f.width + x) * 4];
    };
    int differing = 0;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 720; ++x)
            for (int c = 0; c < 3; ++c)
                differing +=
                    std::abs(int(at(shown, x + 120, y)[c]) - int(at(expected, x, y)[c])) > 2;
    EXPECT_EQ(differing, 0);

    // The block spans output rows 180 to 359 and columns 30 to 209
    const uint8_t yellow[3] = {250, 200, 30};
    for (auto [x, y] :
         {std::pair{30, 180}, std::pair{118, 270}, std::pair{121, 270}, std::pair{100, 359}}) {
        SCOPED_TRACE(testing::Message() << "block " << x << ", " << y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(at(shown, x, y)[c], yellow[c], 3);
    }
    // Beside the frame where no node reaches: the background stops at the frame's edges
    for (auto [x, y] : {std::pair{0, 0}, std::pair{28, 270}, std::pair{119, 178},
                        std::pair{119, 361}, std::pair{840, 270}, std::pair{959, 539}}) {
        SCOPED_TRACE(testing::Message() << "plain " << x << ", " << y);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(at(shown, x, y)[c], (&SdlRenderer::kPlainFill.r)[c]);
    }
}

// The scene carried on beyond the frame of a 19.5:9 window (a phone on its side) and of a 3:4
// one (a tablet upright)
TEST_P(RenderGoldenTest, WideAndTallWindowsShowTheSceneAroundTheFrame) {
    struct Case {
        const char* golden;
        int width, height;
        Rect frame;
    };
    const Case cases[] = {
        {"surround_wide", 1170, 540, {225, 0, 720, 540}},
        {"surround_tall", 540, 720, {0, 157, 540, 405}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        OffscreenWindow shaped(c.width, c.height, rendererOptions(software()));
        const float w = float(c.width), h = float(c.height);
        shaped.renderer().setFrameArea(Rect(c.frame.origin.x / w, c.frame.origin.y / h,
                                            c.frame.size.width / w, c.frame.size.height / h));
        harness.runScene(surroundScene());
        shaped.renderer().render(harness.drawList(), kDesign);
        EXPECT_TRUE(fixtures::matchesGolden(shaped.renderer(), c.golden, !software()));
    }
}

// A card of 80 x 60 units with a red rim 3 units wide around stripes a texel wide (or, for a card
// turned, where stripes that fine alias differently on each rasteriser, a plain grey), at two
// texels a unit; its design-size twin is the same card averaged into units, the stripes a flat
// grey there
Texture* twiceSizedCard(bool striped) {
    const int wide = 160, high = 120, rim = 6;
    DecodedPicture picture;
    picture.width = wide;
    picture.height = high;
    picture.content = {0, 0, wide, high};
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            const bool onRim = x < rim || y < rim || x >= wide - rim || y >= high - rim;
            const uint8_t stripe = !striped ? 130 : x % 2 == 0 ? 250 : 10;
            if (onRim) {
                picture.rgba.insert(picture.rgba.end(), {230, 20, 20, 255});
            } else {
                picture.rgba.insert(picture.rgba.end(), {stripe, stripe, stripe, 255});
            }
        }
    }
    return Texture::createFromDecoded(std::move(picture), "twice", 2);
}

// Where a frame is red, in output pixels
struct RedBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

RedBox redIn(const FramePixels& frame, int fromX, int toX) {
    RedBox box;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = fromX; x < toX; ++x) {
            const uint8_t* p = &frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
            if (p[0] > 180 && p[1] < 90 && p[2] < 90) {
                box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}

// Drawn in a frame of twice the design's pixels, a picture held at two texels a unit lies
// exactly where its design-size twin lies, upright or turned and scaled, and shows the detail
// the twin cannot hold: stripes a pixel wide where the twin is grey
TEST_P(RenderGoldenTest, APictureAtTwiceItsSizeLiesWhereItsTwinLiesWithItsOwnDetail) {
    const Size design{256, 192};
    RefPtr<Texture> sharp(twiceSizedCard(true)), sharpPlain(twiceSizedCard(false));
    ASSERT_TRUE(sharp && sharpPlain);
    ASSERT_EQ(sharp->getContentSize(), Size(80, 60));
    RefPtr<Texture> twin(Texture::createWithPixels(80, 60, sharp->getWholePixels(), "once"));
    RefPtr<Texture> twinPlain(
        Texture::createWithPixels(80, 60, sharpPlain->getWholePixels(), "plain once"));
    OffscreenWindow frame(512, 384, rendererOptions(software()));
    auto drawn = [&](Texture* card, Texture* plainCard) {
        Scene* scene = Scene::create();
        scene->addChild(block({40, 60, 200, 255}, {128, 96}, design));
        scene->addChild(spriteAt(card, {64, 96}));
        Sprite* turned = spriteAt(plainCard, {190, 96});
        turned->setRotation(30);
        turned->setScale(0.8f);
        scene->addChild(turned);
        harness.runScene(scene);
        frame.renderer().render(harness.drawList(), design);
        return frame.renderer().readFrame();
    };
    const FramePixels fromTwin = drawn(twin.get(), twinPlain.get());
    const FramePixels fromSharp = drawn(sharp.get(), sharpPlain.get());
    EXPECT_TRUE(fixtures::matchesGolden(frame.renderer(), "twice_size", !software()));

    // The upright card spans 24 to 104 units across, 66 to 126 up: output columns 48 to 207,
    // rows 132 to 251
    for (auto [from, to] : {std::pair{0, 256}, std::pair{256, 512}}) {
        SCOPED_TRACE(from);
        const RedBox a = redIn(fromTwin, from, to), b = redIn(fromSharp, from, to);
        EXPECT_NEAR(b.minX, a.minX, 1);
        EXPECT_NEAR(b.maxX, a.maxX, 1);
        EXPECT_NEAR(b.minY, a.minY, 1);
        EXPECT_NEAR(b.maxY, a.maxY, 1);
    }
    const RedBox upright = redIn(fromSharp, 0, 256);
    EXPECT_EQ(upright.minX, 48);
    EXPECT_EQ(upright.maxX, 207);
    EXPECT_EQ(upright.minY, 132);
    EXPECT_EQ(upright.maxY, 251);
    // Neighbouring pixels inside the rim: far apart on the sharp card, alike on its twin
    auto contrast = [](const FramePixels& f) {
        double sum = 0;
        int count = 0;
        for (int y = 150; y < 230; ++y) {
            for (int x = 70; x < 185; ++x) {
                const size_t i = (size_t(y) * size_t(f.width) + size_t(x)) * 4;
                sum += std::abs(int(f.rgba[i]) - int(f.rgba[i + 4]));
                ++count;
            }
        }
        return sum / count;
    };
    EXPECT_GT(contrast(fromSharp), 150);
    EXPECT_LT(contrast(fromTwin), 20);
}

// False is the accelerated run and true the software one, and the names are added to those of the
// tests.
INSTANTIATE_TEST_SUITE_P(Rasterisers, RenderGoldenTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Software" : "Accelerated";
                         });

}  // namespace
