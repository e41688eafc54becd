// Every screen's full-screen background shows the band of its picture that the window's shape
// needs (the design area alone in a 4:3 window, the wide band in a wider one, the tall band in a
// taller one), reaching as far as the window shows, and lies at scale 1 on the design area: its
// middle falls exactly where the 1024 x 768 picture it carries on used to, whichever band it is
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/director/GLView.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/LevelScreen.h"
#include "game/LoadingScreen_Complete.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
#include "game/ScenePictures.h"
#include "game/loading_screen.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

// A picture's rectangle on the screen, through every parent's transform
Rect worldBox(const Sprite* sprite) {
    const Size size = sprite->getContentSize();
    const Vec2 a = sprite->convertToWorldSpace({0, 0});
    const Vec2 b = sprite->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void collect(Node* node, const std::string& picture, std::vector<const Sprite*>& found) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        if (sprite->getTexture() && sprite->getTexture()->getName().ends_with(picture))
            found.push_back(sprite);
    }
    for (Node* child : node->getChildren()) collect(child, picture, found);
}

class ScreenBackgroundsTest : public GameFixture {
protected:
    // The game's frame is the largest 4:3 rectangle centred in the window
    static void setWindow(float width, float height) {
        GLView* view = Director::getInstance()->getOpenGLView();
        view->setFrameAspect(4.0f / 3);
        view->setWindowSize({width, height});
    }
};

struct Window {
    float width, height;
    // The band a background shows in it
    const char* suffix;
};
// 4:3 itself, a pixel wider and a pixel taller than it, and the widest (21:9) and tallest (3:4)
// windows with a phone's landscape between them
constexpr Window kWindows[] = {
    {1024, 768, ""},       {1025, 768, "_wide"}, {1024, 769, "_tall"}, {1792, 768, "_wide"},
    {2340, 1080, "_wide"}, {768, 1024, "_tall"}, {1440, 1080, ""},
};

struct Screen {
    const char* screen;
    Scene* (*make)();
    // The picture without ".png"
    const char* picture;
    // Sprites of the picture the screen shows
    size_t count;
};
const Screen kScreens[] = {
    {"loading", loading_screen::createScene, "Loding_Screen_Landscape_Bg", 1},
    {"menu", MainScreen::createScene, "main_screen_bg", 1},
    {"selection", LevelScreen::createScene, "level_screen_bg", 1},
    {"play", PlayArea::createScene, "play_area_bg", 2},
    {"popup", PopupClass::createScene, "play_area_bg", 1},
    {"between levels", LoadingScreen_Complete::createScene, "level_screen_bg", 1},
};

// The window's half width and half height in design units, from the 4:3 frame fitted in it
Size halfWindowInDesignUnits(const Window& w) {
    const float framePixelsPerUnit = std::min(w.width / 1024, w.height / 768);
    return {w.width / framePixelsPerUnit / 2, w.height / framePixelsPerUnit / 2};
}

// Covers the whole window, centred on the design area, one picture pixel a design unit
void expectCoversTheWindowAtScaleOne(const Sprite* background, const Window& w) {
    const Rect box = worldBox(background);
    const Size half = halfWindowInDesignUnits(w);
    EXPECT_LE(box.getMinX(), 512 - half.width + 0.01f);
    EXPECT_GE(box.getMaxX(), 512 + half.width - 0.01f);
    EXPECT_LE(box.getMinY(), 384 - half.height + 0.01f);
    EXPECT_GE(box.getMaxY(), 384 + half.height - 0.01f);
    EXPECT_NEAR(box.getMidX(), 512, 0.01);
    EXPECT_NEAR(box.getMidY(), 384, 0.01);
    EXPECT_NEAR(box.size.width, background->getTexture()->getPixelsWide(), 0.01);
    EXPECT_NEAR(box.size.height, background->getTexture()->getPixelsHigh(), 0.01);
}

TEST_F(ScreenBackgroundsTest, EachScreenOpensOnTheBandItsWindowNeedsAtTheDesignAreasOwnScale) {
    for (const Window& w : kWindows) {
        for (const Screen& c : kScreens) {
            SCOPED_TRACE(std::string(c.screen) + " in " + std::to_string(int(w.width)) + "x" +
                         std::to_string(int(w.height)));
            setWindow(w.width, w.height);
            gameState().AlphaValue = 1;
            Director::getInstance()->replaceScene(c.make());
            harness_.advanceFrames(2);
            std::vector<const Sprite*> found;
            collect(Director::getInstance()->getRunningScene(),
                    std::string(c.picture) + w.suffix + ".png", found);
            ASSERT_EQ(found.size(), c.count);
            for (const Sprite* background : found) expectCoversTheWindowAtScaleOne(background, w);
        }
        // The popup's dim is one picture stretched over the widest and the tallest window alike
        SCOPED_TRACE("popup's dim");
        Director::getInstance()->replaceScene(PopupClass::createScene());
        harness_.advanceFrames(2);
        std::vector<const Sprite*> dim;
        collect(Director::getInstance()->getRunningScene(), "popup_bg.png", dim);
        ASSERT_EQ(dim.size(), 1u);
        const Rect box = worldBox(dim.front());
        EXPECT_LE(box.getMinX(), 512 - 768.0f * 21 / 9 / 2);
        EXPECT_GE(box.getMaxX(), 512 + 768.0f * 21 / 9 / 2);
        EXPECT_LE(box.getMinY(), 384 - 1024.0f * 4 / 3 / 2);
        EXPECT_GE(box.getMaxY(), 384 + 1024.0f * 4 / 3 / 2);
    }
}

// A desktop window resized or sent full screen, or a phone turned, while a screen is up: the
// next drawn frame shows the new shape's band, and the design area stays where it was
TEST_F(ScreenBackgroundsTest, AResizeMidScreenSwapsTheBandAndKeepsTheDesignAreaInPlace) {
    // Every change of band: plain to wide to tall to plain and back the other way
    const Window path[] = {{2340, 1080, "_wide"}, {768, 1024, "_tall"}, {1024, 768, ""},
                           {768, 1024, "_tall"},  {1792, 768, "_wide"}, {1024, 768, ""}};
    for (const Screen& c : kScreens) {
        SCOPED_TRACE(c.screen);
        setWindow(1024, 768);
        gameState().AlphaValue = 1;
        Director::getInstance()->replaceScene(c.make());
        harness_.advanceFrames(2);
        std::vector<const Sprite*> before;
        collect(Director::getInstance()->getRunningScene(), std::string(c.picture) + ".png",
                before);
        ASSERT_EQ(before.size(), c.count);
        std::vector<Vec2> positions;
        std::vector<int> zOrders;
        for (const Sprite* background : before) {
            positions.push_back(background->getPosition());
            zOrders.push_back(background->getLocalZOrder());
        }
        for (const Window& w : path) {
            SCOPED_TRACE(std::to_string(int(w.width)) + "x" + std::to_string(int(w.height)));
            setWindow(w.width, w.height);
            harness_.advanceFrames(1);
            harness_.drawList();
            for (size_t i = 0; i < before.size(); ++i) {
                const Sprite* background = before[i];
                EXPECT_TRUE(background->getTexture()->getName().ends_with(std::string(c.picture) +
                                                                          w.suffix + ".png"))
                    << background->getTexture()->getName();
                EXPECT_EQ(background->getPosition(), positions[i]);
                EXPECT_EQ(background->getLocalZOrder(), zOrders[i]);
                expectCoversTheWindowAtScaleOne(background, w);
            }
        }
    }
}

// What a screen is given decoded ahead is the band it will show, so none decodes a picture itself
TEST_F(ScreenBackgroundsTest, TheListsDecodedAheadNameTheBandTheWindowNeeds) {
    struct List {
        const char* list;
        std::vector<std::string> (*names)();
        const char* picture;
    };
    const List lists[] = {
        {"menu", ScenePictures::menu, "main_screen_bg"},
        {"selection", ScenePictures::selection, "level_screen_bg"},
        {"play", [] { return ScenePictures::play(1); }, "play_area_bg"},
        {"popup", ScenePictures::popup, "play_area_bg"},
        {"between levels", ScenePictures::levelDone, "level_screen_bg"},
    };
    for (const Window& w : kWindows) {
        setWindow(w.width, w.height);
        for (const List& l : lists) {
            SCOPED_TRACE(std::string(l.list) + " in " + std::to_string(int(w.width)) + "x" +
                         std::to_string(int(w.height)));
            const std::vector<std::string> names = l.names();
            for (const char* suffix : {"", "_wide", "_tall"}) {
                const std::string band = std::string(l.picture) + suffix + ".png";
                const bool named = std::find(names.begin(), names.end(), band) != names.end();
                EXPECT_EQ(named, std::string(suffix) == w.suffix) << band;
            }
        }
    }
}

// Pictures parked below the frame for good stay out of a tall window's view: on the loading
// screen, all that is drawn below the design area is the background
TEST_F(ScreenBackgroundsTest, OnTheLoadingScreenOnlyTheBackgroundReachesBelowTheFrame) {
    Director::getInstance()->replaceScene(loading_screen::createScene());
    harness_.advanceFrames(2);
    const DrawList& list = harness_.drawList();
    std::vector<std::string> below;
    for (const DrawBatch& batch : list.batches()) {
        const std::string name = batch.texture ? batch.texture->getName() : "no picture";
        if (name.ends_with("Loding_Screen_Landscape_Bg.png")) continue;
        for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
            if (list.vertices()[size_t(list.indices()[i])].y < 0) {
                below.push_back(name);
                break;
            }
        }
    }
    EXPECT_TRUE(below.empty()) << below.front();
}

}  // namespace
