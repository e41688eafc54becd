#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/render/PictureTrim.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// A picture coloured everywhere, its alpha zero where visible says not
DecodedPicture decoded(int width, int height, const std::function<bool(int x, int y)>& visible) {
    DecodedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &picture.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // The colours change from pixel to pixel, so a row or column copied to the wrong place
            // shows up. Alpha runs from 40 to 108 in a 40 x 30 picture, so a visible pixel is
            // neither clear nor fully opaque.
            p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 5), p[2] = 90;
            p[3] = visible(x, y) ? uint8_t(40 + x + y) : 0;
        }
    }
    return picture;
}

struct TrimCase {
    const char* name;
    int width, height;
    std::function<bool(int, int)> visible;
    // The rectangle expected to be kept, as x, y, width and height from the top-left corner, the
    // clear ring included.
    PixelRegion content;
};

TEST(PictureTrim, KeepsTheVisiblePixelsAndARingOfClearOnesOnlyWhenThatSavesEnough) {
    const TrimCase cases[] = {
        {"a clear border",
         40,
         30,
         [](int x, int y) { return x >= 10 && x < 20 && y >= 5 && y < 25; },
         {9, 4, 12, 22}},
        {"one pixel", 40, 30, [](int x, int y) { return x == 3 && y == 2; }, {2, 1, 3, 3}},
        {"content on two edges",
         40,
         30,
         [](int x, int y) { return x < 12 && y >= 20; },
         {0, 19, 13, 11}},
        {"too little to drop",
         40,
         30,
         [](int x, int y) { return x >= 2 && x < 38 && y >= 1; },
         {0, 0, 40, 30}},
        {"wholly clear", 40, 30, [](int, int) { return false; }, {0, 0, 2, 2}},
        {"wholly visible", 8, 8, [](int, int) { return true; }, {0, 0, 8, 8}},
    };
    for (const TrimCase& c : cases) {
        const DecodedPicture whole = decoded(c.width, c.height, c.visible);
        DecodedPicture picture;
        takeContent(picture, RgbaRows::of(whole.rgba, whole.width, whole.height));
        EXPECT_EQ(picture.content, c.content) << c.name;
        EXPECT_EQ(picture.width, c.width) << c.name;
        EXPECT_EQ(picture.height, c.height) << c.name;

        // A decoder's rows may lie further apart than their width, with anything between them
        const size_t rowBytes = size_t(c.width) * 4, pitch = rowBytes + 12;
        std::vector<uint8_t> spaced(pitch * size_t(c.height), 0xA5);
        for (int y = 0; y < c.height; ++y)
            std::copy_n(whole.rgba.begin() + std::ptrdiff_t(size_t(y) * rowBytes), rowBytes,
                        spaced.begin() + std::ptrdiff_t(size_t(y) * pitch));
        DecodedPicture fromSpaced;
        takeContent(fromSpaced, {c.width, c.height, spaced.data(), pitch});
        EXPECT_EQ(fromSpaced.content, picture.content) << c.name;
        EXPECT_EQ(fromSpaced.rgba, picture.rgba) << c.name;

        RefPtr<Texture> untrimmed(
            Texture::createWithPixels(whole.width, whole.height, whole.rgba, "whole"));
        RefPtr<Texture> trimmed(Texture::createFromDecoded(std::move(picture), c.name));
        ASSERT_TRUE(untrimmed && trimmed) << c.name;
        EXPECT_EQ(trimmed->getPixelsWide(), c.width) << c.name;
        EXPECT_EQ(trimmed->getPixelsHigh(), c.height) << c.name;
        EXPECT_EQ(trimmed->getTexels().size(), size_t(c.content.width) * c.content.height * 4)
            << c.name;
        // The ring keeps its colour, which filtering blends into the edge; past it none is left
        const std::vector<uint8_t> back = trimmed->getWholePixels();
        ASSERT_EQ(back.size(), whole.rgba.size()) << c.name;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const bool kept = x >= c.content.x && x < c.content.x + c.content.width &&
                                  y >= c.content.y && y < c.content.y + c.content.height;
                const size_t at = (size_t(y) * size_t(c.width) + size_t(x)) * 4;
                for (size_t byte = at; byte < at + 4; ++byte)
                    ASSERT_EQ(back[byte], kept ? whole.rgba[byte] : 0)
                        << c.name << " at " << x << ", " << y;
            }
        }
        for (int y = -1; y <= c.height; ++y)
            for (int x = -1; x <= c.width; ++x)
                ASSERT_EQ(trimmed->alphaAt(x, y), untrimmed->alphaAt(x, y))
                    << c.name << " at " << x << ", " << y;
        EXPECT_EQ(trimmed->isOpaque(), untrimmed->isOpaque()) << c.name;
        // Outlines of parts of the picture reach the same visible pixels
        const PixelRegion parts[] = {{5, 3, 20, 20}, {30, 0, 10, 10}, {8, 2, 16, 26}};
        for (const PixelRegion& part : parts) {
            if (part.x + part.width > c.width || part.y + part.height > c.height) continue;
            const VisibleOutline& cut = trimmed->getVisibleOutline(part);
            const VisibleOutline& full = untrimmed->getVisibleOutline(part);
            if (!cut.empty() && !full.empty()) {
                EXPECT_NEAR(cut.area(), full.area(), 2.0f * float(part.width + part.height))
                    << c.name;
            }
            for (const Vec2& corner : cut.corners) {
                EXPECT_GE(corner.x, float(part.x)) << c.name;
                EXPECT_LE(corner.x, float(part.x + part.width)) << c.name;
                EXPECT_GE(corner.y, float(part.y)) << c.name;
                EXPECT_LE(corner.y, float(part.y + part.height)) << c.name;
            }
        }
    }
    AutoreleasePool::current().drain();
}

// A decoded picture of width x height texels, every pixel the colour given but the one at odd
// (x, y), if any, a step redder
DecodedPicture flat(int width, int height, const uint8_t (&colour)[4], int oddX = -1,
                    int oddY = -1) {
    DecodedPicture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.rgba.insert(picture.rgba.end(), colour, colour + 4);
            if (x == oddX && y == oddY) ++picture.rgba[picture.rgba.size() - 4];
        }
    }
    return picture;
}

TEST(PictureTrim, APictureOfOneColourHoldsOneTexelAndShowsAsTheWholeOfIt) {
    struct Case {
        const char* name;
        // The pixel apart, or -1
        int oddX, oddY;
        int texelScale;
        uint8_t colour[4];
        bool oneColour;
    };
    // A veil's translucent shade, at design size and twice it; opaque; clear; and one pixel
    // apart at either far corner, which is held whole
    const Case cases[] = {
        {"veil", -1, -1, 1, {20, 10, 40, 150}, true},
        {"veil at twice its size", -1, -1, 2, {20, 10, 40, 150}, true},
        {"opaque", -1, -1, 1, {200, 100, 50, 255}, true},
        {"clear", -1, -1, 1, {0, 0, 0, 0}, true},
        {"first pixel apart", 0, 0, 1, {20, 10, 40, 150}, false},
        {"last pixel apart", 39, 29, 1, {20, 10, 40, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture whole =
            flat(40 * c.texelScale, 30 * c.texelScale, c.colour, c.oddX, c.oddY);
        DecodedPicture picture;
        takeContent(picture, RgbaRows::of(whole.rgba, whole.width, whole.height));
        EXPECT_EQ(picture.oneColour, c.oneColour);
        EXPECT_EQ(picture.rgba.size(), c.oneColour ? 4 : whole.rgba.size());
        picture.outline = visibleOutline(RgbaRows::of(whole.rgba, whole.width, whole.height),
                                         {0, 0, whole.width, whole.height});
        RefPtr<Texture> texture(
            Texture::createFromDecoded(std::move(picture), c.name, c.texelScale));
        ASSERT_TRUE(texture);
        // Its size, scale and content are the whole picture's, whatever it holds
        EXPECT_EQ(texture->getPixelsWide(), whole.width / c.texelScale);
        EXPECT_EQ(texture->getPixelsHigh(), whole.height / c.texelScale);
        EXPECT_FLOAT_EQ(texture->getTexelScale(), float(c.texelScale));
        EXPECT_EQ(texture->getContentRegion(),
                  (PixelRegion{0, 0, whole.width / c.texelScale, whole.height / c.texelScale}));
        EXPECT_EQ(texture->getTexelsWide(), c.oneColour ? 1 : whole.width);
        EXPECT_FALSE(texture->isTrimmed());
        EXPECT_EQ(texture->isOpaque(), c.colour[3] == 255);
        // Every pixel a child sees is the colour, and the outline of the whole stays inside it
        const std::vector<uint8_t> back = texture->getWholePixels();
        ASSERT_EQ(back.size(), size_t(texture->getPixelsWide()) * texture->getPixelsHigh() * 4);
        for (int y = 0; y < texture->getPixelsHigh(); ++y) {
            for (int x = 0; x < texture->getPixelsWide(); ++x) {
                const uint8_t* p =
                    &back[(size_t(y) * size_t(texture->getPixelsWide()) + size_t(x)) * 4];
                ASSERT_EQ(texture->alphaAt(x, y), c.colour[3]) << x << ", " << y;
                if (c.oneColour && c.colour[3] > 0) {
                    ASSERT_TRUE(std::equal(p, p + 4, c.colour)) << x << ", " << y;
                }
            }
        }
        const PixelRegion all{0, 0, texture->getPixelsWide(), texture->getPixelsHigh()};
        for (const Vec2& corner : texture->getVisibleOutline(all).corners) {
            EXPECT_GE(corner.x, 0.0f);
            EXPECT_LE(corner.x, float(all.width));
            EXPECT_GE(corner.y, 0.0f);
            EXPECT_LE(corner.y, float(all.height));
        }
    }
    AutoreleasePool::current().drain();
}

TEST(PictureTrim, ContentThatDoesNotFitThePictureIsRefused) {
    const DecodedPicture whole = decoded(10, 10, [](int x, int) { return x == 5; });
    DecodedPicture picture;
    takeContent(picture, RgbaRows::of(whole.rgba, whole.width, whole.height));
    // Column 5 and its ring make the content at least 3 wide, so starting at 8 it ends at 11 or
    // later, past the width of 10.
    picture.content.x = 8;
    EXPECT_EQ(Texture::createFromDecoded(std::move(picture), "shifted"), nullptr);
}

}  // namespace
