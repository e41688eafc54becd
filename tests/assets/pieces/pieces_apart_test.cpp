#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "game/PlayAreaCatalogue.h"
#include "tests/assets/AssetManifest.h"
#include "tests/assets/pieces/PieceShape.h"
#include "tests/fixtures/sdl/SdlPictures.h"

// A child tells the pieces of a letter apart by their shapes alone: a piece dropped on a
// look-alike's place comes back, and a lump on a thread reads as two pieces
namespace {

using engine::RefPtr;
using engine::Texture;

// Two pieces that overlap more than this, laid on each other as well as they fit, look alike
constexpr double kMostOverlap = 0.75;
// A finger-sized neck: a disc this wide rolled inside a piece reaches all its lumps as one
constexpr int kNarrowestNeck = 12;
// What the disc reaches apart from the piece's body is a crumb while smaller than a disc twice
// the neck's width: a rounded corner or a tab's tip, not a lump a child takes for a piece
constexpr double kCrumb = M_PI * kNarrowestNeck * kNarrowestNeck;

std::vector<pieces::Shape> shapesOf(int n) {
    std::vector<pieces::Shape> shapes;
    for (int k = 1; k <= kLetterCatalogue[n].pieces; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "Latter_%d_piece%d.png", n, k);
        RefPtr<Texture> picture(Texture::createFromFile(assets::kAssetDir + name));
        engine::AutoreleasePool::current().drain();
        if (!picture) {
            ADD_FAILURE() << name << " is missing";
            return {};
        }
        shapes.push_back(pieces::shapeOf(*picture));
    }
    return shapes;
}

std::string letterName(int n) {
    return std::string(1, char('A' + n - 1));
}

TEST(PiecesApart, NoTwoPiecesOfALetterOverlapMuchLaidOnEachOther) {
    for (int n = 1; n <= 26; ++n) {
        const std::vector<pieces::Shape> shapes = shapesOf(n);
        double worst = 0;
        std::string worstPair;
        for (size_t i = 0; i < shapes.size(); ++i) {
            for (size_t j = i + 1; j < shapes.size(); ++j) {
                const double o = pieces::overlap(shapes[i], shapes[j]);
                const std::string pair = std::to_string(i + 1) + "/" + std::to_string(j + 1);
                EXPECT_LE(o, kMostOverlap)
                    << letterName(n) << " pieces " << pair << " look alike: overlap " << o;
                if (o > worst) worst = o, worstPair = pair;
            }
        }
        RecordProperty(letterName(n), worstPair + " " + std::to_string(worst));
    }
}

TEST(PiecesApart, EveryPieceIsOneChunkWithoutAThinNeck) {
    for (int n = 1; n <= 26; ++n) {
        const std::vector<pieces::Shape> shapes = shapesOf(n);
        for (size_t k = 0; k < shapes.size(); ++k) {
            const std::string what = letterName(n) + " piece " + std::to_string(k + 1);
            EXPECT_EQ(pieces::partAreas(shapes[k]).size(), 1u) << what << " is in parts";
            size_t lumps = 0;
            for (long area : pieces::partsADiscReaches(shapes[k], kNarrowestNeck))
                lumps += double(area) >= kCrumb;
            EXPECT_EQ(lumps, 1u) << what << " has " << lumps << " lumps that a neck under "
                                 << kNarrowestNeck << " pixels joins";
        }
    }
}

}  // namespace
