// Every screen's full-screen background reaches as far as a 21:9 window shows beside the frame
// and a 3:4 one above and below it, and lies at scale 1 on the design area: its middle falls
// exactly where the 1024 x 768 picture it carries on used to
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/LevelScreen.h"
#include "game/LoadingScreen_Complete.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/PopupClass.h"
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

class ScreenBackgroundsTest : public GameFixture {};

TEST_F(ScreenBackgroundsTest, EachScreensBackgroundCoversTheSurroundAtTheDesignAreasOwnScale) {
    struct Case {
        const char* screen;
        Scene* (*make)();
        const char* picture;
        // Sprites of the picture the screen shows
        size_t count;
    };
    const Case cases[] = {
        {"loading", loading_screen::createScene, "Loding_Screen_Landscape_Bg.png", 1},
        {"menu", MainScreen::createScene, "main_screen_bg.png", 1},
        {"selection", LevelScreen::createScene, "level_screen_bg.png", 1},
        {"play", PlayArea::createScene, "play_area_bg.png", 2},
        {"popup", PopupClass::createScene, "play_area_bg.png", 1},
        {"popup's dim", PopupClass::createScene, "popup_bg.png", 1},
        {"between levels", LoadingScreen_Complete::createScene, "level_screen_bg.png", 1},
    };
    // 21:9 at the frame's 768 units high, 3:4 at its 1024 wide, centred on the design area
    const float wideHalf = 768.0f * 21 / 9 / 2, tallHalf = 1024.0f * 4 / 3 / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        AlphaValue = 1;
        Director::getInstance()->replaceScene(c.make());
        harness_.advanceFrames(2);
        std::vector<const Sprite*> found;
        collect(Director::getInstance()->getRunningScene(), c.picture, found);
        ASSERT_EQ(found.size(), c.count);
        for (const Sprite* background : found) {
            const Rect box = worldBox(background);
            EXPECT_LE(box.getMinX(), 512 - wideHalf);
            EXPECT_GE(box.getMaxX(), 512 + wideHalf);
            EXPECT_LE(box.getMinY(), 384 - tallHalf);
            EXPECT_GE(box.getMaxY(), 384 + tallHalf);
            EXPECT_NEAR(box.getMidX(), 512, 0.01);
            EXPECT_NEAR(box.getMidY(), 384, 0.01);
            // One picture pixel a design unit: the picture's middle is the design area as before
            if (std::string(c.picture) != "popup_bg.png") {
                EXPECT_NEAR(box.size.width, background->getTexture()->getPixelsWide(), 0.01);
                EXPECT_NEAR(box.size.height, background->getTexture()->getPixelsHigh(), 0.01);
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
