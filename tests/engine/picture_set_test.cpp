#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/PictureSetRule.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlPictureDecoder.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/ScopedFileUtils.h"
#include "tests/fixtures/engine/TempDir.h"
#include "tests/fixtures/sdl/NearlyFlatPng.h"

namespace engine {
namespace {

using fixtures::LogCapture;
using fixtures::ScopedFileUtils;
using fixtures::TempDir;

// A decode of width x height texels, each texel's alpha given row by row (colour red)
DecodedPicture decodeOf(int width, int height, const std::vector<uint8_t>& alpha) {
    DecodedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.content = {0, 0, width, height};
    for (uint8_t a : alpha) picture.rgba.insert(picture.rgba.end(), {255, 0, 0, a});
    // As a decoder's rows give it, in texels
    picture.outline = visibleOutline(width, height, picture.rgba, picture.content);
    return picture;
}

DecodedPicture opaqueDecode(int width, int height) {
    return decodeOf(width, height, std::vector<uint8_t>(size_t(width) * size_t(height), 255));
}

// A picture of one colour but its bottom-right pixel, its width in its blue channel so twins
// tell apart
void writePng(const std::string& path, int width, int height) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    fixtures::writeNearlyFlatPng(path, width, height, {40, 80, uint8_t(width), 255});
}

int uploadsReleased = 0;
void countRelease(void* /*handle*/) {
    ++uploadsReleased;
}

// Keeps every picture sent to it ahead
class UploadRecorder : public Renderer {
public:
    void render(const DrawList& /*list*/, const Size& /*designSize*/) override {}
    void uploadAhead(const Texture& texture) override { sent.push_back(&texture); }
    std::vector<const Texture*> sent;
};

// Textures made here are autoreleased: the pool lets go of them after each test
class TexelScaleTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

TEST_F(TexelScaleTest, TexelsTwiceAUnitKeepTheDesignSizeAndAverageIntoEachUnit) {
    // Four by four texels: the top-left unit opaque, the top-right half covered, the
    // bottom-left a quarter, the bottom-right clear
    RefPtr<Texture> texture(Texture::createFromDecoded(decodeOf(4, 4,
                                                                {
                                                                    255, 255, 255, 0,  //
                                                                    255, 255, 255, 0,  //
                                                                    255, 0, 0, 0,      //
                                                                    0, 0, 0, 0,        //
                                                                }),
                                                       "twice", 2));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getContentSize(), Size(2, 2));
    EXPECT_EQ(texture->getTexelsWide(), 4);
    EXPECT_FLOAT_EQ(texture->getTexelScale(), 2);
    struct Case {
        int x, y;
        uint8_t alpha;
    };
    // A unit's four texels averaged, rounded; none beyond the picture's two units
    const Case cases[] = {{0, 0, 255}, {1, 0, 128}, {0, 1, 64}, {1, 1, 0},
                          {2, 0, 0},   {0, 2, 0},   {-1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(texture->alphaAt(c.x, c.y), c.alpha) << c.x << ", " << c.y;
    const std::vector<uint8_t> whole = texture->getWholePixels();
    ASSERT_EQ(whole.size(), size_t(2 * 2 * 4));
    EXPECT_EQ(whole[7], 128);
    // The colour under clear texels does not darken the half-covered unit
    EXPECT_EQ(whole[4], 255);
}

TEST_F(TexelScaleTest, ATrimmedHighDensityPictureAnswersInUnitsAroundItsContent) {
    // Eight by eight texels, only the four by four from (2, 2) kept, all opaque: units 1 and 2
    DecodedPicture picture = opaqueDecode(4, 4);
    picture.width = 8;
    picture.height = 8;
    picture.content = {2, 2, 4, 4};
    RefPtr<Texture> texture(Texture::createFromDecoded(std::move(picture), "trimmed", 2));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getContentSize(), Size(4, 4));
    EXPECT_TRUE(texture->isTrimmed());
    EXPECT_EQ(texture->getContentRegion(), (PixelRegion{1, 1, 2, 2}));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(texture->alphaAt(x, y), inside ? 255 : 0) << x << ", " << y;
        }
    }
}

TEST_F(TexelScaleTest, TheOutlineOfAHighDensityPictureIsInItsUnits) {
    // A disc in the middle of 80 x 80 texels: a picture of 40 x 40 units
    const int side = 80;
    std::vector<uint8_t> alpha(size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            alpha[size_t(y) * side + size_t(x)] =
                (x - 40) * (x - 40) + (y - 40) * (y - 40) < 20 * 20 ? 255 : 0;
    RefPtr<Texture> texture(Texture::createFromDecoded(decodeOf(side, side, alpha), "disc", 2));
    ASSERT_TRUE(texture);
    // The whole picture's outline comes with the decode, a part's is worked out when asked
    for (const PixelRegion region : {PixelRegion{0, 0, 40, 40}, PixelRegion{0, 0, 40, 38}}) {
        SCOPED_TRACE(region.height);
        const VisibleOutline& outline = texture->getVisibleOutline(region);
        ASSERT_FALSE(outline.empty());
        float left = 40, right = 0;
        for (const Vec2& corner : outline.corners) {
            EXPECT_GE(corner.x, 0);
            EXPECT_LE(corner.x, 40);
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
        }
        // The disc's texels run from 21 to 59, units 10.5 to 30, all inside the outline
        EXPECT_LE(left, 10.5f);
        EXPECT_GE(right, 30);
        EXPECT_LT(outline.area(), 0.6f * 40 * 40);
    }
}

TEST_F(TexelScaleTest, APictureTakesTheTexelsOfItsTwinInPlaceAndDropsItsUpload) {
    RefPtr<Texture> texture(Texture::createFromDecoded(opaqueDecode(3, 2), "card"));
    ASSERT_TRUE(texture);
    const uint64_t id = texture->getId();
    uploadsReleased = 0;
    texture->setBackendHandle(texture.get(), &countRelease);

    struct Case {
        const char* what;
        int width, height;
        bool taken;
        float scale;
    };
    const Case cases[] = {
        {"twice", 6, 4, true, 2},
        {"once again", 3, 2, true, 1},
        {"a column short of twice", 5, 4, false, 1},
        {"twice across, once down", 6, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texture->takeTexels(opaqueDecode(c.width, c.height)), c.taken);
        EXPECT_EQ(texture->getContentSize(), Size(3, 2));
        EXPECT_FLOAT_EQ(texture->getTexelScale(), c.scale);
        EXPECT_EQ(texture->getId(), id);
    }
    // Only the first take had an upload to drop
    EXPECT_EQ(uploadsReleased, 1);
    EXPECT_EQ(texture->getBackendHandle(), nullptr);
}

TEST_F(TexelScaleTest, ADecodeThatIsNotAWholeScaleOfItsUnitsIsRefused) {
    LogCapture log;
    EXPECT_FALSE(Texture::createFromDecoded(opaqueDecode(5, 4), "odd", 2));
    EXPECT_EQ(log.countContaining("odd is 5 x 4"), size_t(1));
}

TEST(PictureSetRuleTest, TheHighDensitySetIsForFramesOverAQuarterWiderThanTheDesign) {
    struct Case {
        float frame, design;
        int scale;
    };
    const Case cases[] = {
        {1024, 1024, 1}, {1280, 1024, 1}, {1281, 1024, 2}, {1440, 1024, 2}, {2048, 1024, 2},
        {800, 1024, 1},  {960, 768, 1},   {961, 768, 2},   {1536, 768, 2},  {1000, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureScaleFor(c.frame, c.design), c.scale) << c.frame << " / " << c.design;
}

class PictureSetTest : public ::testing::Test {
protected:
    PictureSetTest() {
        SdlPictureDecoder::install();
        writePng(assets.file("card.png"), 3, 2);
        writePng(assets.file("hd/card.png"), 6, 4);
        writePng(assets.file("lone.png"), 5, 5);
    }
    ~PictureSetTest() override {
        cache->removeAllTextures();
        cache->setPictureScale(1);
        AutoreleasePool::current().drain();
    }

    TempDir assets;
    ScopedFileUtils scoped{assets.path() + "/writable", assets.path()};
    TextureCache* cache = TextureCache::getInstance();
};

TEST_F(PictureSetTest, TheHighDensitySetGivesEachTwinAtItsDesignSize) {
    cache->setPictureScale(2);
    ASSERT_EQ(cache->getPictureScale(), 2);
    Texture* card = cache->addImage("card.png");
    EXPECT_EQ(card->getContentSize(), Size(3, 2));
    EXPECT_EQ(card->getTexelsWide(), 6);
    EXPECT_EQ(card->getTexelsHigh(), 4);
    // The twin's own pixels: its blue channel holds its width
    EXPECT_EQ(card->getTexels()[2], 6);
    EXPECT_EQ(cache->decodedOnDemand(), uint64_t(1));
}

TEST_F(PictureSetTest, PreparedPicturesAreDecodedFromTheSetInUse) {
    cache->setPictureScale(2);
    cache->prepareImages({"card.png"});
    cache->waitForPrepared();
    Texture* card = cache->addImage("card.png");
    EXPECT_EQ(card->getTexelsWide(), 6);
    EXPECT_EQ(cache->decodedOnDemand(), uint64_t(0));
}

TEST_F(PictureSetTest, AnOverrideInTheWritableDirectoryWinsInTheHighDensitySetToo) {
    // As the game puts its writable directory first; told apart from the packaged twin by a colour
    ScopedFileUtils::files()->setSearchPaths({assets.file("writable/")});
    std::filesystem::create_directories(assets.file("writable/hd"));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 1, 2, 3, 255));
    ASSERT_EQ(IMG_SavePNG(surface, assets.file("writable/hd/card.png").c_str()), 0);
    SDL_FreeSurface(surface);
    cache->setPictureScale(2);
    Texture* card = cache->addImage("card.png");
    EXPECT_EQ(card->getTexels()[0], 1);
}

TEST_F(PictureSetTest, AMissingTwinGivesTheDesignSizePictureWithOneLineNamingIt) {
    LogCapture log;
    cache->setPictureScale(2);
    cache->prepareImages({"lone.png"});
    Texture* lone = cache->addImage("lone.png");
    EXPECT_EQ(lone->getTexelsWide(), 5);
    EXPECT_FALSE(lone->isPlaceholder());
    cache->removeAllTextures();
    cache->addImage("lone.png");
    EXPECT_EQ(log.countContaining("lone.png"), size_t(1));
}

TEST_F(PictureSetTest, ATwinThatIsNotTwiceASizeGivesTheDesignSizePicture) {
    writePng(assets.file("hd/lone.png"), 9, 10);
    LogCapture log;
    cache->setPictureScale(2);
    Texture* lone = cache->addImage("lone.png");
    EXPECT_EQ(lone->getContentSize(), Size(5, 5));
    EXPECT_EQ(lone->getTexelsWide(), 5);
    EXPECT_EQ(log.countContaining("hd/lone.png"), size_t(1));
}

TEST_F(PictureSetTest, WithoutAHighDensityFolderTheDesignSizeSetStaysWithOneLine) {
    std::filesystem::remove_all(assets.file("hd"));
    LogCapture log;
    cache->setPictureScale(2);
    cache->setPictureScale(2);
    EXPECT_EQ(cache->getPictureScale(), 1);
    EXPECT_EQ(cache->addImage("card.png")->getTexelsWide(), 3);
    EXPECT_EQ(log.lines().size(), size_t(1));
}

TEST_F(PictureSetTest, ASwitchGivesThePicturesInUseTheirNewTexelsInPlace) {
    RefPtr<Texture> held(cache->addImage("card.png"));
    RefPtr<Texture> lone(cache->addImage("lone.png"));
    ASSERT_EQ(held->getTexelsWide(), 3);
    UploadRecorder renderer;
    cache->setPictureScale(2);
    // Only the one with a twin has other texels to take
    EXPECT_EQ(cache->switchingCount(), size_t(1));
    cache->waitForPrepared();
    cache->uploadPrepared(&renderer);
    EXPECT_EQ(cache->switchingCount(), size_t(0));
    EXPECT_EQ(cache->addImage("card.png"), held.get());
    EXPECT_EQ(held->getContentSize(), Size(3, 2));
    EXPECT_EQ(held->getTexelsWide(), 6);
    EXPECT_EQ(renderer.sent, std::vector<const Texture*>{held.get()});

    cache->setPictureScale(1);
    cache->waitForPrepared();
    cache->uploadPrepared(nullptr);
    EXPECT_EQ(cache->addImage("card.png"), held.get());
    EXPECT_EQ(held->getTexelsWide(), 3);
}

TEST_F(PictureSetTest, ASwitchLetsGoOfPicturesNothingHolds) {
    cache->addImage("card.png");
    AutoreleasePool::current().drain();
    cache->setPictureScale(2);
    EXPECT_EQ(cache->switchingCount(), size_t(0));
    EXPECT_EQ(cache->getTextureForKey("card.png"), nullptr);
}

TEST_F(PictureSetTest, TheUnusedBudgetCountsTheBytesAPictureHoldsInEitherSet) {
    // The card is 24 bytes at design size, 96 in the high-density set
    struct Case {
        size_t budget;
        int scale;
        bool kept;
    };
    const Case cases[] = {{24, 1, true}, {23, 1, false}, {96, 2, true}, {95, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.budget << " bytes at scale " << c.scale);
        cache->setPictureScale(c.scale);
        cache->addImage("card.png");
        AutoreleasePool::current().drain();
        cache->setUnusedBudget(c.budget);
        cache->removeUnusedTextures();
        EXPECT_EQ(cache->getTextureForKey("card.png") != nullptr, c.kept);
        cache->removeAllTextures();
    }
    cache->setUnusedBudget(TextureCache::kDefaultUnusedBudget);
}

// The director applies the rule to its view's frame whenever it changes
TEST_F(PictureSetTest, TheFrameChoosesTheSetAndTheTextScale) {
    GLView* view = GLView::create(Size(2048, 1536));
    view->setFrameAspect(4.0f / 3);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    EXPECT_EQ(cache->getPictureScale(), 2);
    EXPECT_FLOAT_EQ(TextRasterizer::scale(), 2);
    struct Case {
        Size window;
        int pictureScale;
        float textScale;
    };
    const Case cases[] = {
        {{1920, 1080}, 2, 1440.0f / 1024},
        {{1280, 960}, 1, 1.25f},
        {{1284, 963}, 2, 1.25390625f},
        {{1024, 768}, 1, 1},
        {{640, 480}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << " x " << c.window.height);
        view->setWindowSize(c.window);
        EXPECT_EQ(cache->getPictureScale(), c.pictureScale);
        EXPECT_FLOAT_EQ(TextRasterizer::scale(), c.textScale);
    }
    director->reset();
    EXPECT_EQ(cache->getPictureScale(), 1);
}

}  // namespace
}  // namespace engine
