#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "tests/assets/AssetManifest.h"
#include "tests/fixtures/sdl/SdlPictures.h"

namespace {

using engine::RefPtr;
using engine::Texture;

// The RefPtr takes hold of the texture before the pool is drained; the other way round the drain
// could free it before the caller has it. Draining on each load keeps pictures from piling up over
// a long loop. A failed load shows as an empty pointer, which callers assert on first.
RefPtr<Texture> load(const std::string& name) {
    RefPtr<Texture> texture(Texture::createFromFile(assets::kAssetDir + name));
    engine::AutoreleasePool::current().drain();
    return texture;
}

uint8_t alphaAt(const Texture& t, int x, int y) {
    return t.alphaAt(x, y);
}

TEST(AssetPictures, EveryPictureTheGameAsksForDecodesThroughTheTexturePath) {
    int count = 0;
    for (const auto& pattern : assets::kPictures) {
        for (const std::string& name : assets::expand(pattern)) {
            RefPtr<Texture> t = load(name);
            ASSERT_TRUE(t) << name << " is missing or does not decode";
            EXPECT_FALSE(t->isPlaceholder()) << name;
            EXPECT_GT(t->getPixelsWide() * t->getPixelsHigh(), 0) << name;
            ++count;
        }
    }
    EXPECT_EQ(count, 83);
}

// The full-screen backgrounds, each in three bands: the 1024 x 768 design area alone, the wide
// band with as much as a 21:9 window shows beside the frame (384 units a side) and the tall band
// with as much as a 3:4 one shows above and below it (298.7 units, rounded up)
struct Background {
    const char* name;
    // FNV-1a of the RGBA rows of the 1024 x 768 picture the game showed before the backgrounds
    // grew their surround
    uint64_t designAreaHash;
};
constexpr Background kBackgrounds[] = {
    {"Loding_Screen_Landscape_Bg", 0x7b6b71b1ccad028full},
    {"main_screen_bg", 0x6606b3836f818628ull},
    {"level_screen_bg", 0x8aacc135efb8ab05ull},
    {"play_area_bg", 0x873e6e0f1dbea7e8ull},
};
constexpr int kBesideFrame = 384, kAboveFrame = 299;

// Where the design area sits in a band
struct Band {
    const char* suffix;
    int width, height, left, top;
};
constexpr Band kBands[] = {
    {"", 1024, 768, 0, 0},
    {"_wide", 1024 + 2 * kBesideFrame, 768, kBesideFrame, 0},
    {"_tall", 1024, 768 + 2 * kAboveFrame, 0, kAboveFrame},
};

RefPtr<Texture> loadBand(const Background& b, const Band& band) {
    return load(std::string(b.name) + band.suffix + ".png");
}

TEST(AssetPictures, EachBackgroundBandReachesAsFarAsItsWindowsShowAndIsOpaque) {
    for (const Background& b : kBackgrounds) {
        for (const Band& band : kBands) {
            RefPtr<Texture> t = loadBand(b, band);
            ASSERT_TRUE(t) << b.name << band.suffix;
            EXPECT_EQ(t->getPixelsWide(), band.width) << b.name << band.suffix;
            EXPECT_EQ(t->getPixelsHigh(), band.height) << b.name << band.suffix;
            // A clear pixel would show the plain fill through the scene
            EXPECT_TRUE(t->isOpaque()) << b.name << band.suffix;
        }
    }
    // One colour, stretched by the popup over all the window shows
    RefPtr<Texture> dim = load("popup_bg.png");
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->getPixelsWide(), 1024);
    EXPECT_EQ(dim->getPixelsHigh(), 768);
}

// The plain picture is the one the game showed before, and each band's middle is that picture
// pixel for pixel, so swapping bands moves nothing in the design area
TEST(AssetPictures, EachBandsDesignAreaIsThePictureTheGameShowedBefore) {
    for (const Background& b : kBackgrounds) {
        for (const Band& band : kBands) {
            RefPtr<Texture> t = loadBand(b, band);
            ASSERT_TRUE(t) << b.name << band.suffix;
            ASSERT_EQ(t->getPixelsWide(), band.width) << b.name << band.suffix;
            ASSERT_EQ(t->getPixelsHigh(), band.height) << b.name << band.suffix;
            const std::vector<uint8_t>& px = t->getTexels();
            uint64_t hash = 0xcbf29ce484222325ull;
            for (int y = band.top; y < band.top + 768; ++y) {
                const size_t row = (size_t(y) * size_t(band.width) + size_t(band.left)) * 4;
                for (size_t i = row; i < row + 1024 * 4; ++i) {
                    hash = (hash ^ px[i]) * 0x100000001b3ull;
                }
            }
            EXPECT_EQ(hash, b.designAreaHash) << b.name << band.suffix;
        }
    }
}

// The sky, hills and glow roll on across the design area's edges: from the last row or column
// inside to the first outside, colours change as little as between two rows inside, so the
// frame's edge shows no seam in a window wider or taller than 4:3
TEST(AssetPictures, BackgroundsGoOnAcrossTheDesignAreasEdgesWithoutASeam) {
    auto step = [](const Texture& t, int x0, int y0, int x1, int y1) {
        const std::vector<uint8_t>& px = t.getTexels();
        const size_t w = size_t(t.getPixelsWide());
        const uint8_t* p = &px[(size_t(y0) * w + size_t(x0)) * 4];
        const uint8_t* q = &px[(size_t(y1) * w + size_t(x1)) * 4];
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(p[c]) - int(q[c])));
        return most;
    };
    for (const Background& b : kBackgrounds) {
        RefPtr<Texture> wide = loadBand(b, kBands[1]);
        RefPtr<Texture> tall = loadBand(b, kBands[2]);
        ASSERT_TRUE(wide && tall) << b.name;
        ASSERT_EQ(wide->getPixelsWide(), kBands[1].width);
        ASSERT_EQ(tall->getPixelsHigh(), kBands[2].height);
        const int left = kBesideFrame, right = kBesideFrame + 1023;
        const int top = kAboveFrame, bottom = kAboveFrame + 767;
        double across[4] = {};
        for (int y = 0; y < 768; ++y) {
            across[0] += step(*wide, left, y, left - 1, y) / 768.0;
            across[1] += step(*wide, right, y, right + 1, y) / 768.0;
        }
        for (int x = 0; x < 1024; ++x) {
            across[2] += step(*tall, x, top, x, top - 1) / 1024.0;
            across[3] += step(*tall, x, bottom, x, bottom + 1) / 1024.0;
        }
        const char* edges[] = {"left", "right", "top", "bottom"};
        for (int e = 0; e < 4; ++e) EXPECT_LT(across[e], 1.0) << b.name << ", " << edges[e];
    }
}

// The leave-level panel's blocker dims what it covers, so the panel reads as on top
TEST(AssetPictures, TheBlockerIsTranslucentAndCoversTheWindowInEitherOrientation) {
    RefPtr<Texture> t = load("Transparent_Bgvideonew.png");
    ASSERT_TRUE(t);
    EXPECT_GE(t->getPixelsWide(), 1024);
    EXPECT_GE(t->getPixelsHigh(), 1024);
    const auto& px = t->getTexels();
    for (size_t i = 3; i < px.size(); i += 4) {
        ASSERT_GT(px[i], 60) << "too clear at pixel " << i / 4;
        ASSERT_LT(px[i], 230) << "too dark at pixel " << i / 4;
    }
}

TEST(AssetPictures, ThePopupDimIsTranslucentEverywhere) {
    RefPtr<Texture> t = load("popup_bg.png");
    ASSERT_TRUE(t);
    const auto& px = t->getTexels();
    for (size_t i = 3; i < px.size(); i += 4) {
        ASSERT_GT(px[i], 60) << "too clear at pixel " << i / 4;
        ASSERT_LT(px[i], 230) << "too dark at pixel " << i / 4;
    }
}

// A button's picture is its hit area: at the smallest scale a scene draws it, a child's
// finger still finds 80 units
TEST(AssetPictures, ButtonsAreAtLeastEightyUnitsAcrossAtTheirSmallestScale) {
    // A picture's name with the smallest scale it is drawn at, which has to follow the scenes when
    // they change.
    struct Button {
        const char* name;
        float scale;
    };
    const Button buttons[] = {
        {"play.png", 1},
        {"sound_on.png", 1},
        {"sound_off.png", 1},
        {"music_on.png", 1},
        {"music_off.png", 1},
        {"more.png", 0.4f},
        {"Common_Channel_Button.png", 0.5f},
        {"YoutubeButton.png", 0.5f},
        {"home.png", 1},
        {"next.png", 1},
        {"prev.png", 1},
        {"reload.png", 1},
        {"level.png", 1},
        {"btn_setting.png", 0.8f},
        {"btn_level.png", 0.8f},
        {"btn_volume.png", 0.8f},
        {"btn_mute.png", 0.8f},
        {"btn_music.png", 0.8f},
        {"btn_music_off.png", 0.8f},
        {"yesQuillberry.png", 1.2f},
        {"noQuillberry.png", 1.2f},
        {"moregamesQuillberry.png", 1.2f},
    };
    for (const Button& b : buttons) {
        RefPtr<Texture> t = load(b.name);
        ASSERT_TRUE(t) << b.name;
        // The smaller the scale, the larger the file must be: at 0.4 a picture needs 200 pixels
        // each way, at 0.8 it needs 100, and at 1.2 it gets by with 67.
        EXPECT_GE(t->getPixelsWide() * b.scale, 80) << b.name;
        EXPECT_GE(t->getPixelsHigh() * b.scale, 80) << b.name;
    }
}

// The two pictures of a switch take each other's place on one button, so a different size would
// make the button jump and change its hit area when tapped.
TEST(AssetPictures, SwitchPicturesMatchTheSizeOfWhatTheyReplace) {
    const std::pair<const char*, const char*> pairs[] = {
        {"sound_on.png", "sound_off.png"},
        {"music_on.png", "music_off.png"},
        {"btn_volume.png", "btn_mute.png"},
        {"btn_music.png", "btn_music_off.png"},
    };
    for (const auto& [on, off] : pairs) {
        RefPtr<Texture> a = load(on), b = load(off);
        ASSERT_TRUE(a && b) << on;
        EXPECT_EQ(a->getPixelsWide(), b->getPixelsWide()) << off;
        EXPECT_EQ(a->getPixelsHigh(), b->getPixelsHigh()) << off;
    }
}

TEST(AssetPictures, TheIconAdFrameLeavesItsMiddleOpenForTheAd) {
    RefPtr<Texture> t = load("ad-icon_quillberry.png");
    ASSERT_TRUE(t);
    // It pulses down to 0.9 and must still go round a 100 x 100 ad
    EXPECT_GE(t->getPixelsWide() * 0.9, 100);
    EXPECT_GE(t->getPixelsHigh() * 0.9, 100);
    // The centre must be fully clear, while a point in row 8 of the middle column must be nearly
    // solid, which shows that there is a frame to see.
    EXPECT_EQ(alphaAt(*t, t->getPixelsWide() / 2, t->getPixelsHigh() / 2), 0);
    EXPECT_GT(alphaAt(*t, t->getPixelsWide() / 2, 8), 200);
}

// The opening screen puts the fill's top-left corner at (264.11, 266.40) under a frame centred
// on (512, 236); the between-level screen centres the fill on the frame. Both must agree
TEST(AssetPictures, TheLoadingBarFillSitsInsideItsFrameOnBothLoadingScreens) {
    RefPtr<Texture> frame = load("Loding_Screen_Progress_2.png");
    RefPtr<Texture> fill = load("Loding_Screen_Progress_1.png");
    ASSERT_TRUE(frame && fill);
    const float fw = fill->getPixelsWide(), fh = fill->getPixelsHigh();
    const float left = 264.112579f, top = 266.400269f;
    // Ties the fill's size to the fixed corner. A centred fill has its left edge at 512 - fw / 2,
    // so being within 1 of 264.11 allows widths from 494 to 497; in the same way 236 + fh / 2
    // allows heights from 59 to 62.
    EXPECT_NEAR(512 - fw / 2, left, 1.0f);
    EXPECT_NEAR(236 + fh / 2, top, 1.0f);
    // The four edges of the fill are held inside the frame's, with y growing upwards: the top is
    // the larger value and the bottom is top - fh.
    EXPECT_GE(left, 512 - frame->getPixelsWide() / 2.0f);
    EXPECT_LE(left + fw, 512 + frame->getPixelsWide() / 2.0f);
    EXPECT_LE(top, 236 + frame->getPixelsHigh() / 2.0f);
    EXPECT_GE(top - fh, 236 - frame->getPixelsHigh() / 2.0f);
}

TEST(AssetPictures, EggPartsShareOneSizeOfAboutTwoHundredSixtyByThreeHundredThirty) {
    // Tops, bottoms and wrappers go into one list because they are held to one size; a part of
    // another size would no longer line up with the rest when drawn at the same point.
    std::vector<std::string> names = assets::expand({"egg_up%d.png", 1, 6});
    for (const auto& n : assets::expand({"egg_down%d.png", 1, 6})) names.push_back(n);
    for (const auto& n : assets::expand({"egg_wraper_%d.png", 1, 2})) names.push_back(n);
    for (const std::string& name : names) {
        RefPtr<Texture> t = load(name);
        ASSERT_TRUE(t) << name;
        EXPECT_NEAR(t->getPixelsWide(), 260, 26) << name;
        EXPECT_NEAR(t->getPixelsHigh(), 330, 33) << name;
        EXPECT_EQ(t->getPixelsWide(), 260) << name << " differs from the others";
        EXPECT_EQ(t->getPixelsHigh(), 330) << name << " differs from the others";
    }
}

// Drawn at one point, the top and bottom of the unbroken egg must leave no gap at the seam
TEST(AssetPictures, TheWholeEggsTopAndBottomCloseWithoutAGap) {
    RefPtr<Texture> up = load("egg_up1.png"), down = load("egg_down1.png");
    ASSERT_TRUE(up && down);
    // Three columns stand for the whole seam: in a picture 260 wide they are 86, 130 and 173. Both
    // pictures are read at the same x and y, which relies on their equal size.
    for (int x : {up->getPixelsWide() / 3, up->getPixelsWide() / 2, up->getPixelsWide() * 2 / 3}) {
        std::vector<float> cover;
        for (int y = 0; y < up->getPixelsHigh(); ++y) {
            float a = alphaAt(*up, x, y) / 255.0f, b = alphaAt(*down, x, y) / 255.0f;
            // The cover of one layer over another: the lower one adds its share of what the upper
            // lets through. Two half-clear pixels give 0.5 + 0.5 * 0.5 = 0.75, which is not solid,
            // so two soft edges meeting at the seam count as a gap.
            cover.push_back(a + b * (1 - a));
        }
        auto solid = [](float c) { return c > 0.97f; };
        auto first = std::find_if(cover.begin(), cover.end(), solid);
        // Searching from the back and taking base() gives the position just past the last solid
        // row, so first and last form a half-open range.
        auto last = std::find_if(cover.rbegin(), cover.rend(), solid).base();
        // With no solid row at all, first is the end and last is the beginning, so this fails
        // before the loop could run off the column.
        ASSERT_LT(first, last) << "column " << x;
        for (auto it = first; it != last; ++it) {
            ASSERT_TRUE(solid(*it)) << "gap at column " << x << " row " << (it - cover.begin());
        }
        // The shell is most of the picture's height
        EXPECT_GT(last - first, up->getPixelsHigh() * 0.75) << "column " << x;
    }
}

// Between levels the spinner's frames, centred where the spinner turns, fill the screen above
// the loading bar with something to look at for the ten seconds there, and move from frame to
// frame
TEST(AssetPictures, TheBetweenLevelScreenHasSomethingToLookAtAboveItsBar) {
    const int spinnerX = 412, spinnerY = 144;
    const int aboveBar = 300;
    std::vector<RefPtr<Texture>> frames;
    for (const std::string& name : assets::expand({"loading_%02d.png", 1, 4})) {
        RefPtr<Texture> t = load(name);
        ASSERT_TRUE(t) << name;
        long covered = 0;
        for (int y = aboveBar; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) {
                const int px = x - (spinnerX - t->getPixelsWide() / 2);
                const int py = (spinnerY + t->getPixelsHigh() / 2) - y;
                if (px < 0 || py < 0 || px >= t->getPixelsWide() || py >= t->getPixelsHigh())
                    continue;
                covered += alphaAt(*t, px, py) >= 128;
            }
        }
        EXPECT_GT(double(covered) / (1024.0 * (768 - aboveBar)), 0.15) << name;
        frames.push_back(t);
    }
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i]->getTexels(), frames[i - 1]->getTexels()) << "frame " << i + 1;
}

TEST(AssetPictures, TheBrushIsASmallProbeThatCanHardlyBeSeen) {
    RefPtr<Texture> t = load("brush.png");
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->getPixelsWide(), 30, 6);
    EXPECT_NEAR(t->getPixelsHigh(), 30, 6);
    const auto& px = t->getTexels();
    for (size_t i = 3; i < px.size(); i += 4) ASSERT_LE(px[i], 32);
}

}  // namespace
