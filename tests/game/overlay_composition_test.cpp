#include <algorithm>
#include <cmath>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlTextRasterizer.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/Exit_PopUp_Ad_View.h"
#include "game/LoadingScreen_Complete.h"
#include "game/PopupClass.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

// Fainter than this, a shadow's tail does not show over what lies beneath
constexpr int kVisibleAlpha = 16;

// Where a world point falls on a node's picture, in the picture's pixels (origin top-left)
struct PicturePixel {
    int x, y;
};

PicturePixel pixelUnder(const Node* node, const Texture* picture, Vec2 world) {
    const Vec2 local = node->convertToNodeSpace(world);
    return {int(std::floor(local.x)), int(std::floor(float(picture->getPixelsHigh()) - local.y))};
}

int alphaUnder(const Node* node, const Texture* picture, Vec2 world) {
    const PicturePixel p = pixelUnder(node, picture, world);
    return picture->alphaAt(p.x, p.y);
}

// The world points, one unit apart, of a node's bounding box
std::vector<Vec2> pointsOf(const Rect& box) {
    std::vector<Vec2> points;
    for (float y = box.getMinY(); y <= box.getMaxY(); y += 1)
        for (float x = box.getMinX(); x <= box.getMaxX(); x += 1) points.emplace_back(x, y);
    return points;
}

// The world points at the middles of a node's visible pixels
std::vector<Vec2> visiblePointsOf(const Node* node, const Texture* picture) {
    std::vector<Vec2> points;
    const int w = picture->getPixelsWide(), h = picture->getPixelsHigh();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture->alphaAt(x, y) >= kVisibleAlpha)
                points.push_back(node->convertToWorldSpace({float(x) + 0.5f, float(h - y) - 0.5f}));
    return points;
}

// The panel's face: the pixels reached from the picture's middle without crossing a change of
// colour sharper than a gentle gradient makes, which every border is
std::vector<bool> faceAroundTheMiddle(const Texture* picture) {
    constexpr int kGradientStep = 6;
    const int w = picture->getPixelsWide(), h = picture->getPixelsHigh();
    const std::vector<uint8_t> rgba = picture->getWholePixels();
    auto at = [&](int x, int y) { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; };
    auto alike = [&](const uint8_t* a, const uint8_t* b) {
        for (int c = 0; c < 4; ++c)
            if (std::abs(a[c] - b[c]) > kGradientStep) return false;
        return true;
    };
    std::vector<bool> face(size_t(w) * size_t(h), false);
    std::queue<PicturePixel> open;
    open.push({w / 2, h / 2});
    face[size_t(h / 2) * size_t(w) + size_t(w / 2)] = true;
    while (!open.empty()) {
        const PicturePixel p = open.front();
        open.pop();
        const PicturePixel next[4] = {
            {p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (const PicturePixel& n : next) {
            if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h) continue;
            const size_t index = size_t(n.y) * size_t(w) + size_t(n.x);
            if (face[index] || !alike(at(p.x, p.y), at(n.x, n.y))) continue;
            face[index] = true;
            open.push(n);
        }
    }
    return face;
}

class OverlayCompositionTest : public GameFixture {
protected:
    PopupClass* showPopup() {
        gameState().AlphaValue = 7;
        runScreen<PopupClass>();
        return screen<PopupClass>();
    }
    static Exit_PopUp_Ad_View* overlayOf(const Node* opener) {
        for (Node* child : opener->getChildren())
            if (auto* overlay = dynamic_cast<Exit_PopUp_Ad_View*>(child)) return overlay;
        return nullptr;
    }
    struct NamedButton {
        const char* name;
        const Sprite* sprite;
    };
    static std::vector<NamedButton> buttonsOf(const PopupClass* popup) {
        return {{"previous", popup->prevButton},
                {"level", popup->levelButton},
                {"replay", popup->replayButton},
                {"next", popup->nextButton}};
    }
};

TEST_F(OverlayCompositionTest, ThePopupsButtonsSitInsideThePanelsInnerBorder) {
    PopupClass* popup = showPopup();
    ASSERT_NE(popup, nullptr);
    const Texture* picture = popup->panel->getTexture();
    const std::vector<bool> face = faceAroundTheMiddle(picture);
    const int w = picture->getPixelsWide(), h = picture->getPixelsHigh();
    // A face that ran out to the picture's edge found no border at all
    for (int x = 0; x < w; ++x)
        ASSERT_FALSE(face[size_t(x)] || face[size_t(h - 1) * size_t(w) + size_t(x)]);
    for (int y = 0; y < h; ++y)
        ASSERT_FALSE(face[size_t(y) * size_t(w)] || face[size_t(y) * size_t(w) + size_t(w - 1)]);

    for (const NamedButton& button : buttonsOf(popup)) {
        SCOPED_TRACE(button.name);
        int outside = 0;
        for (Vec2 point : pointsOf(button.sprite->getBoundingBox())) {
            const PicturePixel p = pixelUnder(popup->panel, picture, point);
            const bool onFace = p.x >= 0 && p.y >= 0 && p.x < w && p.y < h &&
                                face[size_t(p.y) * size_t(w) + size_t(p.x)];
            if (!onFace) ++outside;
        }
        EXPECT_EQ(outside, 0) << "points of the button's box off the panel's face";
    }
}

TEST_F(OverlayCompositionTest, TheLeaveLevelPanelOverThePopupCoversNoneOfItsButtonsByPart) {
    PopupClass* popup = showPopup();
    ASSERT_NE(popup, nullptr);
    harness_.tap(centre(popup->levelButton));
    const Exit_PopUp_Ad_View* overlay = overlayOf(popup);
    ASSERT_NE(overlay, nullptr);
    const Texture* picture = overlay->panel->getTexture();

    for (const NamedButton& button : buttonsOf(popup)) {
        SCOPED_TRACE(button.name);
        const std::vector<Vec2> points = pointsOf(button.sprite->getBoundingBox());
        const auto covered = std::count_if(points.begin(), points.end(), [&](Vec2 point) {
            return alphaUnder(overlay->panel, picture, point) >= kVisibleAlpha;
        });
        // Wholly under the panel would do too; an edge across the button is what looks broken
        EXPECT_TRUE(covered == 0 || size_t(covered) == points.size())
            << covered << " of " << points.size() << " points under the panel";
    }
}

TEST_F(OverlayCompositionTest, TheLeaveLevelBackdropDimsTheWholeWindowInEveryShape) {
    PopupClass* popup = showPopup();
    ASSERT_NE(popup, nullptr);
    harness_.tap(centre(popup->levelButton));
    const Exit_PopUp_Ad_View* overlay = overlayOf(popup);
    ASSERT_NE(overlay, nullptr);
    const Rect backdrop = overlay->blocker->getBoundingBox();

    // The 4:3 frame of 1024 x 768 units fits the window's height or width, and the window
    // reaches beyond it on the other axis by as much as the window's shape asks
    struct Shape {
        const char* name;
        float windowWidth, windowHeight;
    };
    // From the widest shape the scene is drawn for to the tallest
    const Shape shapes[] = {
        {"21:9", 2520, 1080},   {"19.5:9 phone", 2340, 1080}, {"1024 x 768", 1024, 768},
        {"square", 1000, 1000}, {"3:4 portrait", 768, 1024},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const float unitsPerPixel = std::max(1024 / shape.windowWidth, 768 / shape.windowHeight);
        const float w = shape.windowWidth * unitsPerPixel, h = shape.windowHeight * unitsPerPixel;
        const Rect window(512 - w / 2, 384 - h / 2, w, h);
        EXPECT_LE(backdrop.getMinX(), window.getMinX());
        EXPECT_GE(backdrop.getMaxX(), window.getMaxX());
        EXPECT_LE(backdrop.getMinY(), window.getMinY());
        EXPECT_GE(backdrop.getMaxY(), window.getMaxY());
    }

    // One dark veil: white beneath it shows between a third and three quarters as bright, so
    // the popup reads as behind yet stays in sight
    const Texture* veil = TextureCache::getInstance()->addImage("Transparent_Bgvideonew.png");
    ASSERT_NE(veil, nullptr);
    const std::vector<uint8_t> rgba = veil->getWholePixels();
    ASSERT_GE(rgba.size(), 4u);
    for (size_t i = 4; i < rgba.size(); i += 4)
        ASSERT_TRUE(std::equal(rgba.begin(), rgba.begin() + 4, rgba.begin() + long(i)))
            << "the veil changes at pixel " << i / 4;
    const float alpha = float(rgba[3]) / 255;
    const float brightness = (0.299f * rgba[0] + 0.587f * rgba[1] + 0.114f * rgba[2]) / 255;
    const float whiteShowsAs = (1 - alpha) + alpha * brightness;
    EXPECT_GE(whiteShowsAs, 1.0f / 3);
    EXPECT_LE(whiteShowsAs, 0.75f);
}

// The label measured as the real text backend draws it
class BetweenLevelCompositionTest : public GameFixture {
protected:
    BetweenLevelCompositionTest() { TextRasterizer::set(text_.get()); }
    ~BetweenLevelCompositionTest() override { TextRasterizer::set(nullptr); }
    void SetUp() override {
        gameState().AlphaValue = 14;
        runScreen<LoadingScreen_Complete>();
        between = screen<LoadingScreen_Complete>();
        ASSERT_NE(between, nullptr);
        // The frame has slid in and the spinner shows
        harness_.advance(0.75);
        ASSERT_EQ(between->barFrame->getPosition(), Vec2(512, 200));
    }
    LoadingScreen_Complete* between = nullptr;

private:
    std::unique_ptr<SdlTextRasterizer> text_ = std::make_unique<SdlTextRasterizer>();
};

TEST_F(BetweenLevelCompositionTest, TheSpinnerInEveryFrameStaysClearOfTheBarsFrame) {
    const std::vector<Vec2> frame =
        visiblePointsOf(between->barFrame, between->barFrame->getTexture());
    ASSERT_FALSE(frame.empty());
    for (const char* name :
         {"loading_01.png", "loading_02.png", "loading_03.png", "loading_04.png"}) {
        SCOPED_TRACE(name);
        const Texture* spinner = TextureCache::getInstance()->addImage(name);
        ASSERT_NE(spinner, nullptr);
        const auto overlapping = std::count_if(frame.begin(), frame.end(), [&](Vec2 point) {
            return alphaUnder(between->loadingSprite, spinner, point) >= kVisibleAlpha;
        });
        EXPECT_EQ(overlapping, 0) << "of the frame's visible pixels under the spinner";
    }
}

TEST_F(BetweenLevelCompositionTest, ThePercentageSitsUnderTheBarWithTheFrameClearOfItsLine) {
    const Texture* picture = between->barFrame->getTexture();
    for (const char* text : {"  1%", " 50%", "100%"}) {
        SCOPED_TRACE(text);
        between->percentLabel->setString(text);
        const Rect line = between->percentLabel->getBoundingBox();
        ASSERT_GT(line.size.height, 30);
        const std::vector<Vec2> points = pointsOf(line);
        const auto underFrame = std::count_if(points.begin(), points.end(), [&](Vec2 point) {
            return alphaUnder(between->barFrame, picture, point) >= kVisibleAlpha;
        });
        EXPECT_EQ(underFrame, 0) << "points of the label's line under the bar's frame";
    }
}

}  // namespace
