#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/sdl/OffscreenWindow.h"
#include "game/LevelScreen.h"
#include "game/MainScreen.h"
#include "tests/game/PlayAreaFixture.h"

using namespace engine;

namespace {

bool highDensitySetPresent() {
    return std::filesystem::is_directory(FileUtils::getInstance()->getAssetRoot() +
                                         TextureCache::kHighDensityFolder);
}

// The picture's high-density twin is in the asset root
bool hasTwin(const Texture& texture) {
    const std::string& root = FileUtils::getInstance()->getAssetRoot();
    const std::string& name = texture.getName();
    return name.compare(0, root.size(), root) == 0 &&
           std::filesystem::is_regular_file(root + TextureCache::kHighDensityFolder +
                                            name.substr(root.size()));
}

// The pictures in use take their new texels a slice a frame, as frames would land them
void landSwitchedPictures() {
    TextureCache* cache = TextureCache::getInstance();
    cache->waitForPrepared();
    for (int frame = 0; frame < 600 && cache->switchingCount() > 0; ++frame)
        cache->uploadPrepared(nullptr);
    EXPECT_EQ(cache->switchingCount(), size_t(0)) << "pictures still switching after 600 frames";
}

void resizeWindow(Size size) {
    Director::getInstance()->getOpenGLView()->setWindowSize(size);
    landSwitchedPictures();
}

// Every node of the scene with its box and size, in drawing order
struct Placed {
    Node* node;
    Rect box;
    Size size;
    bool operator==(const Placed&) const = default;
};

void collect(Node* node, std::vector<Placed>& placed) {
    placed.push_back({node, node->getBoundingBox(), node->getContentSize()});
    for (Node* child : node->getChildren()) collect(child, placed);
}

std::vector<Placed> placedIn(Node* scene) {
    std::vector<Placed> placed;
    collect(scene, placed);
    return placed;
}

void collectSprites(Node* node, std::vector<Sprite*>& sprites) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprites.push_back(sprite);
    for (Node* child : node->getChildren()) collectSprites(child, sprites);
}

class PictureSetSwitchTest : public PlayAreaFixture {};

// A window made larger in the middle of a level (full screen, a tablet turned): the pictures in
// use take the high-density set's texels in place, nothing moves or changes size, and the child
// plays the level on to its end
TEST_F(PictureSetSwitchTest, AResizeMidLevelSwitchesThePicturesInPlaceAndMovesNothing) {
    if (!highDensitySetPresent()) GTEST_SKIP() << "no high-density set in the asset root";
    playToJigsaw(1);
    TextureCache* cache = TextureCache::getInstance();
    ASSERT_EQ(cache->getPictureScale(), 1);
    Scene* scene = Director::getInstance()->getRunningScene();
    const std::vector<Placed> before = placedIn(scene);

    resizeWindow({2048, 1536});
    EXPECT_EQ(cache->getPictureScale(), 2);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(placedIn(scene) == before);
    std::vector<Sprite*> sprites;
    collectSprites(scene, sprites);
    size_t twins = 0;
    for (Sprite* sprite : sprites) {
        const Texture* texture = sprite->getTexture();
        if (!texture || !hasTwin(*texture)) continue;
        ++twins;
        EXPECT_FLOAT_EQ(texture->getTexelScale(), 2) << texture->getName();
    }
    EXPECT_GT(twins, size_t(0));

    EXPECT_EQ(playWithLevelPlayer(1).size(), size_t(5));
    EXPECT_TRUE(play->view().isFinished());
}

// Luminance, rows top to bottom
struct Grey {
    int width = 0, height = 0;
    std::vector<float> value;
    float at(int x, int y) const { return value[size_t(y) * size_t(width) + size_t(x)]; }
};

Grey greyOf(const FramePixels& frame) {
    Grey grey{frame.width, frame.height, {}};
    grey.value.reserve(size_t(frame.width) * size_t(frame.height));
    for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4)
        grey.value.push_back(0.299f * frame.rgba[i] + 0.587f * frame.rgba[i + 1] +
                             0.114f * frame.rgba[i + 2]);
    return grey;
}

// Twice as large each way, bilinear, pixel centres on pixel centres: what a screen does with a
// picture drawn at half its pixels
Grey doubled(const Grey& small) {
    Grey large{small.width * 2, small.height * 2, {}};
    large.value.resize(size_t(large.width) * size_t(large.height));
    for (int y = 0; y < large.height; ++y) {
        const float sy = std::clamp((float(y) + 0.5f) / 2 - 0.5f, 0.0f, float(small.height - 1));
        const int y0 = int(sy), y1 = std::min(y0 + 1, small.height - 1);
        const float fy = sy - float(y0);
        for (int x = 0; x < large.width; ++x) {
            const float sx = std::clamp((float(x) + 0.5f) / 2 - 0.5f, 0.0f, float(small.width - 1));
            const int x0 = int(sx), x1 = std::min(x0 + 1, small.width - 1);
            const float fx = sx - float(x0);
            const float top = small.at(x0, y0) * (1 - fx) + small.at(x1, y0) * fx;
            const float bottom = small.at(x0, y1) * (1 - fx) + small.at(x1, y1) * fx;
            large.value[size_t(y) * size_t(large.width) + size_t(x)] = top * (1 - fy) + bottom * fy;
        }
    }
    return large;
}

// Mean absolute Laplacian: how much fine detail (edges a pixel wide, texture) a picture holds
double detailOf(const Grey& grey) {
    double sum = 0;
    for (int y = 1; y + 1 < grey.height; ++y)
        for (int x = 1; x + 1 < grey.width; ++x)
            sum += std::fabs(4 * grey.at(x, y) - grey.at(x - 1, y) - grey.at(x + 1, y) -
                             grey.at(x, y - 1) - grey.at(x, y + 1));
    return sum / (double(grey.width - 2) * double(grey.height - 2));
}

engine::TestHarness::Options tabletFrame() {
    engine::TestHarness::Options options;
    options.frameSize = {2048, 1536};
    return options;
}

// Launched in a tablet's 2048 x 1536 frame, the high-density set from the first frame
class PictureSetScreensTest : public GameFixture {
protected:
    PictureSetScreensTest() : GameFixture(tabletFrame()) {}

    FramePixels drawnAt(int width, int height) {
        OffscreenWindow window(width, height, SdlRenderer::Options{});
        window.renderer().render(harness_.drawList(), Director::getInstance()->getWinSize());
        return window.renderer().readFrame();
    }
};

// A frame of 2048 x 1536 shows the detail of its size: against the same screen drawn at
// 1024 x 768 and blown up twice, as a child sees the design-size set on a tablet, its fine
// detail is clearly higher. Art merely scaled up scores a few per cent over its source; art drawn
// at twice the size scores about half again as much
TEST_F(PictureSetScreensTest, AFrameOfTwiceTheDesignSizeHasTheDetailOfItsSize) {
    if (!highDensitySetPresent()) GTEST_SKIP() << "no high-density set in the asset root";
    struct Screen {
        const char* name;
        std::function<void()> show;
    };
    const Screen screens[] = {
        {"menu",
         [this] {
             runScreen<MainScreen>();
             // Past the title's entrance
             harness_.advance(1.5);
         }},
        {"selection",
         [this] {
             runScreen<LevelScreen>();
             harness_.advance(1);
         }},
        {"play A",
         [this] {
             gameState().AlphaValue = 1;
             runScreen<PlayArea>();
             // The character in, the egg waiting
             harness_.advance(1);
         }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        resizeWindow({2048, 1536});
        screen.show();
        ASSERT_EQ(TextureCache::getInstance()->getPictureScale(), 2);
        std::vector<Sprite*> sprites;
        collectSprites(Director::getInstance()->getRunningScene(), sprites);
        for (Sprite* sprite : sprites) {
            if (sprite->getTexture() && hasTwin(*sprite->getTexture())) {
                EXPECT_FLOAT_EQ(sprite->getTexture()->getTexelScale(), 2);
            }
        }
        const double sharp = detailOf(greyOf(drawnAt(2048, 1536)));
        // The same frame with the design-size set: only the pictures differ
        TextureCache::getInstance()->setPictureScale(1);
        landSwitchedPictures();
        const double oneX = detailOf(greyOf(drawnAt(2048, 1536)));
        resizeWindow({1024, 768});
        const double blownUp = detailOf(doubled(greyOf(drawnAt(1024, 768))));
        std::printf(
            "%s: detail %.3f at 2048 x 1536, %.3f with the design-size set (%+.0f %%), "
            "%.3f at 1024 x 768 doubled (%+.0f %%)\n",
            screen.name, sharp, oneX, 100 * (sharp / oneX - 1), blownUp,
            100 * (sharp / blownUp - 1));
        EXPECT_GT(sharp, 1.5 * blownUp);
        EXPECT_GT(sharp, 1.25 * oneX);
    }
}

}  // namespace
