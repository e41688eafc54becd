/*
 * Opens the game's two font files with SDL_ttf and checks that they can draw the labels'
 * characters and are the faces expected. The fixture starts the library before each test and shuts
 * it down after, so each font has to be closed inside its test.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "tests/assets/AssetManifest.h"

namespace {

struct AssetFonts : ::testing::Test {
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

TEST_F(AssetFonts, BothFontsOpenAndHaveEveryCharacterTheLabelsShow) {
    // The labels show percentages; the titles' name is drawn with the display face
    const std::string shown = "0123456789% ABCHatch";
    for (const std::string& name : assets::kFonts) {
        TTF_Font* font = TTF_OpenFont((assets::kAssetDir + name).c_str(), 50);
        // A null font would be passed to the glyph lookups below, so the test stops here instead
        // of going on.
        ASSERT_NE(font, nullptr) << name << ": " << TTF_GetError();
        for (char c : shown)
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, Uint32(c))) << name << " " << c;
        TTF_CloseFont(font);
    }
}

TEST_F(AssetFonts, TheSansIsMetricCompatibleLiberationSansAndTheDisplayFaceIsBold) {
    TTF_Font* sans = TTF_OpenFont((assets::kAssetDir + "arial.ttf").c_str(), 37);
    ASSERT_NE(sans, nullptr);
    EXPECT_STREQ(TTF_FontFaceFamilyName(sans), "Liberation Sans");
    TTF_CloseFont(sans);

    TTF_Font* display = TTF_OpenFont((assets::kAssetDir + "GROBOLD.ttf").c_str(), 50);
    ASSERT_NE(display, nullptr);
    std::string style = TTF_FontFaceStyleName(display);
    // Lower case lets \"Bold\", \"BOLD\" or a longer style name holding the word pass.
    std::transform(style.begin(), style.end(), style.begin(), ::tolower);
    EXPECT_NE(style.find("bold"), std::string::npos) << style;
    TTF_CloseFont(display);
}

}  // namespace
