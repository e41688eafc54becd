#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "tests/assets/AssetManifest.h"
#include "tests/fixtures/sdl/SdlPictures.h"

// The HD set: every picture the frame draws, again at twice its size under the same name in hd/
namespace {

using engine::RefPtr;
using engine::Texture;

const std::string kHdDir = assets::kAssetDir + "hd/";
// The desktop's window icon is read by the platform at one size and never drawn in the frame
const std::set<std::string> kNotDrawnInTheFrame = {"icon.png"};

bool isPicture(const std::filesystem::path& p) {
    return std::filesystem::is_regular_file(p) && p.extension() == ".png";
}

std::vector<std::string> filesIn(const std::string& dir, bool picturesOnly) {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(dir)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (picturesOnly && !isPicture(entry.path())) continue;
        if (entry.is_directory()) continue;
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> drawnPictures() {
    std::vector<std::string> names;
    for (const std::string& name : filesIn(assets::kAssetDir, true)) {
        if (!kNotDrawnInTheFrame.count(name)) names.push_back(name);
    }
    return names;
}

RefPtr<Texture> load(const std::string& path) {
    RefPtr<Texture> texture(Texture::createFromFile(path));
    engine::AutoreleasePool::current().drain();
    return texture;
}

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += " " + name;
    return text;
}

TEST(AssetHdSet, EveryPictureTheFrameDrawsHasAnHdTwinOfExactlyTwiceItsSize) {
    const std::vector<std::string> names = drawnPictures();
    // The design-size set itself is there to be doubled
    ASSERT_GE(names.size(), assets::kPictures.size());
    std::vector<std::string> missing, misSized;
    for (const std::string& name : names) {
        RefPtr<Texture> small = load(assets::kAssetDir + name);
        ASSERT_TRUE(small) << name;
        RefPtr<Texture> twin = load(kHdDir + name);
        if (!twin || twin->isPlaceholder()) {
            missing.push_back(name);
            continue;
        }
        if (twin->getPixelsWide() != 2 * small->getPixelsWide() ||
            twin->getPixelsHigh() != 2 * small->getPixelsHigh()) {
            misSized.push_back(name + " (" + std::to_string(twin->getPixelsWide()) + " x " +
                               std::to_string(twin->getPixelsHigh()) + ")");
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " without a twin:" << listed(missing);
    EXPECT_TRUE(misSized.empty()) << "not twice the size:" << listed(misSized);
}

TEST(AssetHdSet, NothingInTheHdSetLacksADesignSizeTwinTheFrameDraws) {
    const std::vector<std::string> drawn = drawnPictures();
    std::vector<std::string> strays;
    for (const std::string& name : filesIn(kHdDir, false)) {
        // Sounds, fonts, skeletons and atlas texts exist once, in the design-size set
        if (!std::binary_search(drawn.begin(), drawn.end(), name)) strays.push_back(name);
    }
    EXPECT_TRUE(strays.empty()) << "in hd/ alone:" << listed(strays);
}

// Premultiplied, so the colour a clear pixel keeps for filtering counts for nothing
double premultiplied(const std::vector<uint8_t>& px, size_t at, int channel) {
    const double alpha = px[at + 3] / 255.0;
    return channel == 3 ? px[at + 3] : px[at + size_t(channel)] * alpha;
}

// How far an HD picture, reduced by averaging each 2 x 2 block, is from its twin: the mean
// difference of a channel in levels
double meanDifferenceFromTwin(const Texture& small, const Texture& twin) {
    const size_t w = size_t(small.getPixelsWide()), h = size_t(small.getPixelsHigh());
    const size_t tw = size_t(twin.getPixelsWide());
    // A trimmed picture holds its content only
    const std::vector<uint8_t> a = small.getWholePixels();
    const std::vector<uint8_t> b = twin.getWholePixels();
    double total = 0;
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                double block = 0;
                for (size_t dy = 0; dy < 2; ++dy) {
                    for (size_t dx = 0; dx < 2; ++dx) {
                        block += premultiplied(b, ((2 * y + dy) * tw + 2 * x + dx) * 4, c);
                    }
                }
                total += std::abs(block / 4 - premultiplied(a, (y * w + x) * 4, c));
            }
        }
    }
    return total / double(w * h * 4);
}

struct InkCentre {
    double x = 0, y = 0, ink = 0;
};

// The centre of a picture's ink in picture units, whatever pixels a unit it holds
InkCentre inkCentre(const Texture& t, int pixelsPerUnit) {
    InkCentre c;
    for (int y = 0; y < t.getPixelsHigh(); ++y) {
        for (int x = 0; x < t.getPixelsWide(); ++x) {
            const double a = t.alphaAt(x, y);
            c.x += (x + 0.5) / pixelsPerUnit * a;
            c.y += (y + 0.5) / pixelsPerUnit * a;
            c.ink += a;
        }
    }
    if (c.ink > 0) {
        c.x /= c.ink;
        c.y /= c.ink;
    }
    return c;
}

// The same picture with twice the detail, standing where its twin stands: reduced to the design
// size it differs from the twin only on edges (the twin is a Lanczos reduction of the drawing,
// so its edges are a little sharper), a couple of levels on average where edges are densest; a
// picture cut or placed by a pixel count that did not follow the scale differs by far more
constexpr double kMostMeanDifference = 2.5;
// A shadow's offset is rounded to a supersampled pixel, a quarter unit at the design size: no
// ink moves further than that
constexpr double kMostInkShift = 0.25;

TEST(AssetHdSet, EachHdPictureShowsItsTwinsPictureInItsPlace) {
    for (const std::string& name : drawnPictures()) {
        RefPtr<Texture> small = load(assets::kAssetDir + name);
        RefPtr<Texture> twin = load(kHdDir + name);
        // A missing or mis-sized twin is the first test's finding
        if (!small || !twin || twin->getPixelsWide() != 2 * small->getPixelsWide() ||
            twin->getPixelsHigh() != 2 * small->getPixelsHigh()) {
            continue;
        }
        EXPECT_LE(meanDifferenceFromTwin(*small, *twin), kMostMeanDifference) << name;
        const InkCentre a = inkCentre(*small, 1), b = inkCentre(*twin, 2);
        EXPECT_EQ(a.ink > 0, b.ink > 0) << name;
        if (a.ink > 0 && b.ink > 0) {
            EXPECT_NEAR(b.x, a.x, kMostInkShift) << name;
            EXPECT_NEAR(b.y, a.y, kMostInkShift) << name;
        }
    }
}

}  // namespace
