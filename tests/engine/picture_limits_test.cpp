#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/io/InputLimits.h"
#include "engine/render/PngHeader.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlPictureDecoder.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/ScopedFileUtils.h"
#include "tests/fixtures/engine/TempDir.h"

namespace engine {
namespace {

using fixtures::LogCapture;
using fixtures::ScopedFileUtils;
using fixtures::TempDir;

// A real PNG of one colour, decodable to the end
void writePng(const std::string& path, int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed ASSERT returns from this helper only, so it has to return void, and the calling
    // test still runs on.
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// Appends the most significant byte first, as PNG stores its integers: 30000 is 0x7530 and becomes
// 00 00 75 30.
void putBigEndian(std::string& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char((value >> shift) & 0xff);
}

uint32_t crc32(std::string_view bytes) {
    uint32_t crc = 0xffffffffu;
    for (char c : bytes) {
        // Without the cast a byte above 0x7f would be sign-extended where char is signed, and
        // would flip the upper bits of the sum.
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// The signature and a well-formed IHDR chunk claiming this size, and nothing after: a tiny
// file a decoder would have to make a huge surface for
std::string headerOnly(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string chunk = "IHDR";
    putBigEndian(chunk, width);
    putBigEndian(chunk, height);
    // 8-bit RGBA, deflate, no filter method, no interlace
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    // The length counts the data alone, 4 + 4 + 5 bytes, while the checksum below covers the
    // chunk's type as well.
    putBigEndian(png, 13);
    png += chunk;
    putBigEndian(png, crc32(chunk));
    return png;
}

class PictureLimitsTest : public ::testing::Test {
protected:
    PictureLimitsTest() { SdlPictureDecoder::install(); }
    ~PictureLimitsTest() override {
        cache->removeAllTextures();
        AutoreleasePool::current().drain();
    }

    TempDir assets;
    // Has to stay below assets, whose path it is built from: members are initialised in the order
    // they are declared.
    ScopedFileUtils scoped{assets.path(), assets.path()};
    TextureCache* cache = TextureCache::getInstance();
};

TEST_F(PictureLimitsTest, TheHeaderGivesTheClaimedSizeOrNothing) {
    std::optional<PngHeader> header = PngHeader::read(headerOnly(30000, 7));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 30000u);
    EXPECT_EQ(header->height, 7u);
    std::string wrongChunk = headerOnly(1, 1);
    // Byte 12 is the first letter of the chunk type, after 8 bytes of signature and 4 of length.
    wrongChunk[12] = 'X';
    // The height fills bytes 20 to 23, so a header cut to 23 bytes lacks its last byte. The GIF
    // text is padded to 36 bytes, long enough for both sizes, so its contents have to give it
    // away.
    for (const std::string& bad :
         {std::string(), std::string("\x89PNG\r\n\x1a\n", 8), headerOnly(1, 1).substr(0, 23),
          wrongChunk, std::string("GIF89a") + std::string(30, '\0')})
        EXPECT_FALSE(PngHeader::read(bad));
}

// Each side on its own, then the pixel count, each just met and just passed
TEST_F(PictureLimitsTest, EachSideAndThePixelCountMayBeMetButNotPassed) {
    const uint32_t side = limits::kPictureSide;
    // The side limit is twice the side of the largest square, so a strip a whole side long and
    // a quarter of one across meets the pixel count exactly
    const uint32_t square = 4096;
    ASSERT_EQ(uint64_t(square) * square, limits::kPicturePixels);
    ASSERT_EQ(uint64_t(side) * (side / 4), limits::kPicturePixels);
    struct Case {
        uint32_t width, height;
        bool fits;
    } cases[] = {
        {side - 1, 1, true},
        {side, 1, true},
        {side + 1, 1, false},
        {1, side - 1, true},
        {1, side, true},
        {1, side + 1, false},
        {square, square, true},
        {square + 1, square, false},
        {square, square + 1, false},
        {side, side / 4, true},
        {side, side / 4 + 1, false},
        {side / 4, side, true},
        {side / 4 + 1, side, false},
        {0xffffffffu, 0xffffffffu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::optional<PngHeader> header = PngHeader::read(headerOnly(c.width, c.height));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
        EXPECT_EQ(header->limitBroken().empty(), c.fits) << header->limitBroken();
    }
}

TEST_F(PictureLimitsTest, APictureOverALimitIsRefusedFromItsHeaderWithOneLineNamingTheLimit) {
    const uint32_t side = limits::kPictureSide;
    struct Case {
        const char* file;
        std::string contents;
    } cases[] = {
        // 69 bytes claiming 3.6 GB once decoded
        {"claims_30000_square.png", headerOnly(30000, 30000)},
        {"claims_4_billion_wide.png", headerOnly(0xffffffffu, 1)},
        {"one_past_the_side.png", headerOnly(side + 1, 1)},
        {"over_the_pixel_count.png", headerOnly(side, side)},
        {"one_past_the_side_high.png", headerOnly(1, side + 1)},
        {"one_row_past_the_pixel_count.png", headerOnly(4096, 4097)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        assets.write(c.file, c.contents);
        LogCapture log;
        Texture* texture = cache->addImage(c.file);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.file), std::string::npos);
        EXPECT_NE(log.lines()[0].find(formatString("limit of %u pixels a side", side)),
                  std::string::npos)
            << log.lines()[0];
    }
}

TEST_F(PictureLimitsTest, WholePicturesAtAndPastTheSideDecodeOrAreRefused) {
    const int side = int(limits::kPictureSide);
    writePng(assets.file("at_the_side.png"), side, 1);
    writePng(assets.file("past_the_side.png"), side + 1, 1);
    LogCapture log;
    Texture* at = cache->addImage("at_the_side.png");
    EXPECT_FALSE(at->isPlaceholder());
    EXPECT_EQ(at->getPixelsWide(), side);
    // Has to come before the second load, which writes its refusal to the same capture.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(cache->addImage("past_the_side.png")->isPlaceholder());
    EXPECT_EQ(log.countContaining("past_the_side.png"), 1u);
}

TEST_F(PictureLimitsTest, WholePicturesAtAndPastTheSideInHeightDecodeOrAreRefused) {
    const int side = int(limits::kPictureSide);
    writePng(assets.file("at_the_side.png"), 1, side);
    writePng(assets.file("past_the_side.png"), 1, side + 1);
    LogCapture log;
    Texture* at = cache->addImage("at_the_side.png");
    EXPECT_FALSE(at->isPlaceholder());
    EXPECT_EQ(at->getPixelsHigh(), side);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(cache->addImage("past_the_side.png")->isPlaceholder());
    EXPECT_EQ(log.countContaining("past_the_side.png"), 1u);
}

}  // namespace
}  // namespace engine
