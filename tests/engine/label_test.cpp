#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

namespace engine {
namespace {

// Makes a picture 10 units wide per character and as high as the font, and keeps every request
class CountingRasterizer : public TextRasterizer {
public:
    struct Request {
        std::string text;
        TextStyle style;
        float scale = 1;
    };

    Texture* rasterize(const std::string& text, const TextStyle& style, float scale) override {
        requests.push_back({text, style, scale});
        int width = int(text.size()) * 10, height = int(style.fontSize);
        return Texture::createWithPixels(
            width, height, std::vector<uint8_t>(size_t(width * height * 4), 255), "text:" + text);
    }

    std::vector<Request> requests;
};

class LabelTest : public ::testing::Test {
protected:
    LabelTest() {
        TextRasterizer::set(&rasterizer);
        scene = Scene::create();
        label = Label::createWithTTF("0%", "GROBOLD.ttf", 50);
        label->setPosition(512, 295);
        scene->addChild(label);
    }
    // The global pointer is cleared before the members are destroyed, so it never refers to a dead
    // rasterizer.
    ~LabelTest() override { TextRasterizer::set(nullptr); }

    size_t calls() const { return rasterizer.requests.size(); }

    CountingRasterizer rasterizer;
    TestHarness harness;
    Scene* scene = nullptr;
    Label* label = nullptr;
};

// A frame of another scale needs the text's picture at that scale, in the same box
TEST_F(LabelTest, ANewFrameScaleRasterisesTheTextAgainAtIt) {
    harness.runScene(scene);
    harness.drawList();
    ASSERT_EQ(calls(), 1u);
    EXPECT_FLOAT_EQ(rasterizer.requests.back().scale, 1);
    struct Case {
        size_t calls;
        float frameScale;
        float rasterised;
    };
    // Below 1 the text stays at design size, as every picture does
    const Case cases[] = {{2, 1440.0f / 1024, 1440.0f / 1024},
                          {2, 1440.0f / 1024, 1440.0f / 1024},
                          {3, 2, 2},
                          {4, 0.5f, 1},
                          {4, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameScale);
        TextRasterizer::setScale(c.frameScale);
        harness.drawList();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_FLOAT_EQ(rasterizer.requests.back().scale, c.rasterised);
        EXPECT_EQ(label->getContentSize(), Size(20, 50));
    }
}

TEST_F(LabelTest, RasterisesOnlyWhenDrawnOrMeasuredAfterAChange) {
    // Building a styled label costs nothing until it is needed
    label->setTextColor({255, 255, 255, 255});
    label->enableBold();
    label->enableShadow({0, 0, 0, 255}, Size(2, -2), 0);
    label->enableItalics();
    EXPECT_EQ(calls(), 0u);

    harness.runScene(scene);
    harness.drawList();
    EXPECT_EQ(calls(), 1u) << "drawn once the style was complete";
    EXPECT_EQ(label->getContentSize(), Size(20, 50));
    harness.advanceFrames(3);
    harness.drawList();
    EXPECT_EQ(calls(), 1u);

    // The same text again, or a change undone before the next draw, needs no new picture
    label->setString("0%");
    // The label passes through a different text but is not drawn or measured with it, so no
    // request for "1%" may appear.
    label->setString("1%");
    label->setString("0%");
    harness.drawList();
    EXPECT_EQ(calls(), 1u);

    label->setString("100%");
    // Measuring makes the second request. The draw and the bounding box after it reuse that
    // picture, which keeps the count at 2.
    EXPECT_EQ(label->getContentSize(), Size(40, 50)) << "measuring rasterises";
    harness.drawList();
    label->getBoundingBox();
    EXPECT_EQ(calls(), 2u);

    // The text colour is part of the style given to the rasterizer, unlike setColor, which tints
    // the vertices of an existing picture.
    label->setTextColor({255, 0, 0, 255});
    harness.drawList();
    EXPECT_EQ(calls(), 3u) << "a new colour is a new picture";
}

TEST_F(LabelTest, HandsTheWholeStyleToTheRasterizer) {
    Label* styled = Label::createWithTTF("A", "arial.ttf", 37, Size(300, 80),
                                         TextHAlignment::Center, TextVAlignment::Bottom);
    styled->setTextColor({1, 2, 3, 4});
    styled->enableShadow({5, 6, 7, 8}, Size(3, -4), 0);
    styled->enableBold();
    styled->enableItalics();
    // This label is never added to a scene, so measuring is what triggers its request. The
    // fixture's own label has not been drawn, which leaves the count at exactly one.
    styled->getContentSize();

    ASSERT_EQ(calls(), 1u);
    // This reference points into the vector and may dangle once another request is added, so the
    // later checks index the vector afresh.
    const CountingRasterizer::Request& r = rasterizer.requests[0];
    EXPECT_EQ(r.text, "A");
    // Fields not set below keep their defaults, so the comparison also catches a label that passes
    // on something it was not asked for.
    TextStyle expected;
    expected.fontFile = "arial.ttf";
    expected.fontSize = 37;
    expected.dimensions = Size(300, 80);
    expected.hAlign = TextHAlignment::Center;
    expected.vAlign = TextVAlignment::Bottom;
    expected.textColor = {1, 2, 3, 4};
    expected.bold = true;
    expected.italic = true;
    expected.shadow = true;
    expected.shadowOffset = Vec2(3, -4);
    expected.shadowColor = {5, 6, 7, 8};
    EXPECT_TRUE(r.style == expected);

    styled->setAlignment(TextHAlignment::Right, TextVAlignment::Top);
    styled->setDimensions(0, 0);
    styled->getContentSize();
    ASSERT_EQ(calls(), 2u);
    EXPECT_EQ(rasterizer.requests[1].style.hAlign, TextHAlignment::Right);
    EXPECT_EQ(rasterizer.requests[1].style.vAlign, TextVAlignment::Top);
    EXPECT_EQ(rasterizer.requests[1].style.dimensions, Size(0, 0));
}

TEST_F(LabelTest, DrawsItsPictureCentredOnItsPositionInItsColour) {
    harness.runScene(scene);
    label->setOpacity(128);
    label->setColor({255, 0, 0});
    const DrawList& list = harness.drawList();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture->getName(), "text:0%");
    ASSERT_EQ(list.vertices().size(), 4u);
    const Color4B tinted{255, 0, 0, 128};
    for (const Vertex& v : list.vertices()) {
        // The picture is 20 by 50 around (512, 295), so x is 512 ± 10 and y is 295 ± 25.
        EXPECT_TRUE(v.x == 502 || v.x == 522) << v.x;
        EXPECT_TRUE(v.y == 270 || v.y == 320) << v.y;
        EXPECT_EQ(v.color, tinted);
    }
}

TEST_F(LabelTest, EmptyTextDrawsNothingAndAsksNothing) {
    label->setString("");
    harness.runScene(scene);
    EXPECT_TRUE(harness.drawList().vertices().empty());
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(calls(), 0u);
}

TEST_F(LabelTest, WithoutARasterizerItHasNoSizeUntilOneIsInstalled) {
    TextRasterizer::set(nullptr);
    harness.runScene(scene);
    EXPECT_TRUE(harness.drawList().vertices().empty());
    EXPECT_EQ(label->getContentSize(), Size());

    // Nothing on the label changes here, so it must try again by itself at the next draw instead
    // of remembering that it got no picture.
    TextRasterizer::set(&rasterizer);
    EXPECT_EQ(harness.drawList().vertices().size(), 4u);
    EXPECT_EQ(label->getContentSize(), Size(20, 50));
    EXPECT_EQ(calls(), 1u);
}

}  // namespace
}  // namespace engine
