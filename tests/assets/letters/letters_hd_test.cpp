#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PictureDecoder.h"
#include "engine/skeleton/Atlas.h"
#include "game/PlayAreaCatalogue.h"
#include "tests/assets/AssetManifest.h"
#include "tests/fixtures/sdl/SdlPictures.h"

// The letters' HD set beside the design-size set: drawn at twice the pixels, each HD picture
// shows what its twin shows in the same place, so the game can swap one for the other
namespace {

const std::string kHdDir = assets::kAssetDir + "hd/";

// How alike a twin must be: its ink's middle within half a design-size pixel, as much ink and
// the colours a few levels apart on average (edges drawn at twice the pixels differ a little)
constexpr double kMostMiddleOffset = 0.5;
constexpr double kMostInkChange = 0.05;
constexpr double kMostMeanDifference = 6.0;

struct Picture {
    int width = 0, height = 0;
    // Straight-alpha RGBA, rows top to bottom
    std::vector<uint8_t> rgba;
};

Picture decoded(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Picture p;
    std::string error;
    const bool ok = engine::PictureDecoder::get()->decodePng(
        bytes.str(),
        [&](const engine::RgbaRows& rows) {
            p.width = rows.width;
            p.height = rows.height;
            for (int y = 0; y < rows.height; ++y)
                p.rgba.insert(p.rgba.end(), rows.row(y), rows.row(y) + size_t(rows.width) * 4);
        },
        error);
    EXPECT_TRUE(ok) << path << ": " << error;
    return p;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A rectangle of a picture as it looks drawn at its design size: each grain x grain block of
// pixels averaged, colours weighted by their alpha (premultiplied), 0..255 a channel
std::vector<double> seen(const Picture& p, Rect r, int grain) {
    std::vector<double> out(size_t(r.width) * size_t(r.height) * 4, 0.0);
    for (int y = 0; y < r.height * grain; ++y) {
        for (int x = 0; x < r.width * grain; ++x) {
            const uint8_t* px =
                &p.rgba[(size_t(r.y * grain + y) * size_t(p.width) + size_t(r.x * grain + x)) * 4];
            double* to = &out[(size_t(y / grain) * size_t(r.width) + size_t(x / grain)) * 4];
            const double alpha = px[3] / 255.0;
            for (int c = 0; c < 3; ++c) to[c] += px[c] * alpha;
            to[3] += px[3];
        }
    }
    for (double& v : out) v /= grain * grain;
    return out;
}

struct Likeness {
    double middleOffset = 0, inkChange = 0, meanDifference = 0;
};

// The twin's ink middle and amount against the design-size one's, and their mean difference
Likeness compare(const std::vector<double>& design, const std::vector<double>& hd, int width) {
    double ink[2] = {0, 0}, sumX[2] = {0, 0}, sumY[2] = {0, 0}, difference = 0;
    for (size_t i = 0; i < design.size(); i += 4) {
        const double x = double((i / 4) % size_t(width)) + 0.5;
        const double y = double((i / 4) / size_t(width)) + 0.5;
        const double alphas[2] = {design[i + 3], hd[i + 3]};
        for (int k = 0; k < 2; ++k) {
            ink[k] += alphas[k];
            sumX[k] += alphas[k] * x;
            sumY[k] += alphas[k] * y;
        }
        for (size_t c = 0; c < 4; ++c) difference += std::abs(design[i + c] - hd[i + c]);
    }
    if (ink[0] <= 0 || ink[1] <= 0) return {1e9, 1e9, 1e9};
    const double dx = sumX[1] / ink[1] - sumX[0] / ink[0];
    const double dy = sumY[1] / ink[1] - sumY[0] / ink[0];
    return {std::max(std::abs(dx), std::abs(dy)), std::abs(ink[1] / ink[0] - 1),
            difference / double(design.size())};
}

void expectTwins(const Picture& design, Rect r, const Picture& hd, const std::string& what) {
    const Likeness l = compare(seen(design, r, 1), seen(hd, r, 2), r.width);
    EXPECT_LE(l.middleOffset, kMostMiddleOffset) << what << ": its ink stands elsewhere";
    EXPECT_LE(l.inkChange, kMostInkChange) << what << ": not as much ink";
    EXPECT_LE(l.meanDifference, kMostMeanDifference) << what << ": shows something else";
}

std::string named(const char* pattern, int a, int b = 0) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every picture of the letters that is not a skeleton's page
std::vector<std::string> letterPictures() {
    std::vector<std::string> names;
    for (int n = 1; n <= 26; ++n) {
        for (const char* pattern :
             {"alphabet_%d.png", "alphabet_%d_shadow.png", "Level_Card_%d.png", "LevelAlpha%d.png"})
            names.push_back(named(pattern, n));
        for (int k = 1; k <= kLetterCatalogue[n].pieces; ++k) {
            names.push_back(named("Latter_%d_piece%d.png", n, k));
            names.push_back(named("Latter_%d_pieceShadow_%d.png", n, k));
        }
    }
    return names;
}

TEST(LettersHd, EveryPictureIsItsTwinAtTwiceThePixels) {
    for (const std::string& name : letterPictures()) {
        const Picture design = decoded(assets::kAssetDir + name);
        const Picture hd = decoded(kHdDir + name);
        ASSERT_EQ(hd.width, 2 * design.width) << name;
        ASSERT_EQ(hd.height, 2 * design.height) << name;
        expectTwins(design, {0, 0, design.width, design.height}, hd, name);
    }
}

// A skeleton has one atlas: on the HD page every region must stand at twice its rectangle
TEST(LettersHd, EachAtlasFindsItsRegionsOnTheHdPageAtTwiceTheirRectangles) {
    std::vector<std::string> skeletons;
    for (int n = 1; n <= 26; ++n) {
        skeletons.emplace_back(1, char('A' + n - 1));
        skeletons.emplace_back(kLetterCatalogue[n].objectName);
    }
    for (const std::string& name : skeletons) {
        const std::string atlasFile = assets::kAssetDir + name + ".atlas";
        auto atlas = engine::Atlas::parse(fileText(atlasFile), atlasFile);
        ASSERT_EQ(atlas->getPages().size(), 1u) << name;
        const engine::AtlasPage& page = atlas->getPages()[0];
        const Picture design = decoded(assets::kAssetDir + page.name);
        const Picture hd = decoded(kHdDir + page.name);
        ASSERT_EQ(design.width, page.width) << name;
        ASSERT_EQ(hd.width, 2 * page.width) << name;
        ASSERT_EQ(hd.height, 2 * page.height) << name;
        for (const engine::AtlasRegion& r : atlas->getRegions()) {
            ASSERT_FALSE(r.rotated) << name << " " << r.name;
            expectTwins(design, {r.x, r.y, r.width, r.height}, hd, name + " " + r.name);
        }
    }
}

}  // namespace
