#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "tests/assets/pieces/PieceShape.h"

// The two measures that tell pieces apart, on shapes whose answers follow from their geometry
namespace {

using pieces::Shape;

Shape rectangle(int w, int h) {
    return pieces::drawn(w, h, [](int, int) { return true; });
}

// An L: a bar 60 long and 20 thick with a foot 20 wide reaching 30 further, so that each of its
// eight quarter turns and mirror images lies differently
Shape letterL() {
    return pieces::drawn(50, 60, [](int x, int y) { return x < 20 || y >= 40; });
}

// Two 40 x 40 squares 30 apart, joined at their middles by a bar this thick
Shape dumbbell(int neck) {
    return pieces::drawn(110, 40, [neck](int x, int y) {
        const bool bar = y >= 20 - neck / 2 && y < 20 - neck / 2 + neck;
        return x < 40 || x >= 70 || bar;
    });
}

TEST(PieceShape, TheSameShapeOverlapsWhollyHoweverItIsLaidDown) {
    const Shape l = letterL();
    for (int quarters = 0; quarters < 4; ++quarters) {
        for (bool mirrored : {false, true}) {
            const Shape t = pieces::turned(l, quarters, mirrored);
            EXPECT_EQ(t.area(), l.area());
            EXPECT_DOUBLE_EQ(pieces::overlap(l, t), 1.0)
                << quarters << " quarter turns, mirrored " << mirrored;
            EXPECT_DOUBLE_EQ(pieces::overlap(t, l), 1.0)
                << quarters << " quarter turns, mirrored " << mirrored;
        }
    }
    // Laid down as they come, the L and its mirror image share only the foot, 50 x 20 of the
    // 1,800 pixels each: it takes the right one of the eight to find the whole
    const Shape mirrored = pieces::turned(l, 0, true);
    long same = 0;
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) same += l.at(x, y) && mirrored.at(x, y);
    EXPECT_EQ(same, 50 * 20);
    const Shape turnedOnce = pieces::turned(l, 1, false);
    EXPECT_EQ(turnedOnce.width, 60);
    EXPECT_EQ(turnedOnce.height, 50);
    // Clockwise: the L's foot, bottom right, goes to the bottom left
    EXPECT_TRUE(turnedOnce.at(0, 49));
    EXPECT_FALSE(turnedOnce.at(59, 49));
}

TEST(PieceShape, OverlapIsIntersectionOverUnionOfTheShapesCentred) {
    struct Case {
        const char* what;
        Shape a;
        Shape b;
        double overlap;
        double slack;
    };
    const Shape disc40 = pieces::drawn(
        40, 40, [](int x, int y) { return std::hypot(x + 0.5 - 20, y + 0.5 - 20) <= 20; });
    const std::vector<Case> cases = {
        // A bar lying down is the same bar standing
        {"bar 40 x 20 and 20 x 40", rectangle(40, 20), rectangle(20, 40), 1.0, 0},
        // The half bar lies inside the square: 800 of 1600
        {"square and its half", rectangle(40, 40), rectangle(40, 20), 0.5, 0},
        {"square and a third of it", rectangle(60, 60), rectangle(60, 20), 1.0 / 3, 0},
        // The inscribed disc covers pi / 4 of its square
        {"square and its disc", rectangle(40, 40), disc40, M_PI / 4, 0.01},
        // Shapes that share nothing but their middle area
        {"long thin bars", rectangle(100, 2), rectangle(2, 2), 4.0 / 200, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(pieces::overlap(c.a, c.b), c.overlap, c.slack + 1e-9) << c.what;
        EXPECT_NEAR(pieces::overlap(c.b, c.a), c.overlap, c.slack + 1e-9) << c.what;
    }
}

// A hair sticking out of a square moves the middle of its box far, its centre of area little:
// laid by their areas' centres, the square and the haired square still nearly cover each other
TEST(PieceShape, ShapesAreLaidCentreOfAreaOnCentreOfArea) {
    const Shape square = rectangle(30, 30);
    const Shape haired = pieces::drawn(90, 30, [](int x, int y) { return x < 30 || y == 15; });
    // The haired square's centre of area is (900 * 14.5 + 60 * 59.5) / 960 = 17.3 across: laid
    // 3 pixels apart the squares share 27 of their 30 columns and 3 pixels of the hair, 813 of
    // 900 + 960 - 813 pixels; laid by their boxes' middles they would share none
    EXPECT_NEAR(pieces::areaCentre(haired).x, 17.3125, 1e-9);
    EXPECT_NEAR(pieces::overlap(square, haired), 813.0 / 1047, 1e-9);
}

TEST(PieceShape, ADiscRolledInsideLeavesLumpsOnANarrowerNeckApart) {
    struct Case {
        int neck;
        size_t parts;
    };
    // The disc is 12 pixels across: a bar of 12 takes it, one of 11 does not
    const std::vector<Case> cases = {{8, 2}, {11, 2}, {12, 1}, {13, 1}, {20, 1}};
    for (const Case& c : cases) {
        const Shape s = dumbbell(c.neck);
        ASSERT_EQ(pieces::partAreas(s).size(), 1u) << c.neck;
        const std::vector<long> reached = pieces::partsADiscReaches(s, 12);
        ASSERT_EQ(reached.size(), c.parts) << "neck " << c.neck;
        // Each square is reached but for its corners, and a neck the disc fits the whole way
        const long square = 40 * 40 - 4 * 12;
        EXPECT_GE(reached.back(), square) << "neck " << c.neck;
        if (c.parts == 1) {
            EXPECT_GE(reached.front(), 2 * square + 30 * c.neck) << "neck " << c.neck;
        }
    }
}

TEST(PieceShape, ADiscReachesNothingOfWhatIsThinnerThanItEverywhere) {
    EXPECT_TRUE(pieces::partsADiscReaches(rectangle(200, 11), 12).empty());
    const std::vector<long> bar = pieces::partsADiscReaches(rectangle(200, 12), 12);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_GE(bar[0], 200 * 12 - 4 * 12);
    // In a square the size of the disc the disc reaches itself, pi * 6 * 6 pixels
    const std::vector<long> fitted = pieces::partsADiscReaches(rectangle(12, 12), 12);
    ASSERT_EQ(fitted.size(), 1u);
    EXPECT_NEAR(double(fitted[0]), M_PI * 36, 2);
}

// What shows of a piece is what is more than half opaque: a soft rim of 127 is not the shape
TEST(PieceShape, APictureShapeIsItsPixelsOverHalfOpaque) {
    constexpr int kSide = 20;
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4, 255);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool core = x >= 5 && x < 15 && y >= 8 && y < 12;
            rgba[(size_t(y) * kSide + size_t(x)) * 4 + 3] = core ? 128 : 127;
        }
    }
    engine::RefPtr<engine::Texture> t(
        engine::Texture::createWithPixels(kSide, kSide, std::move(rgba), "rimmed"));
    ASSERT_TRUE(t);
    const Shape s = pieces::shapeOf(*t);
    EXPECT_EQ(s.width, 10);
    EXPECT_EQ(s.height, 4);
    EXPECT_EQ(s.area(), 40);
}

// Squares meeting at a corner are one part; a column of clear pixels between them makes two
TEST(PieceShape, PartsTouchingAtACornerAreOneAndAGapMakesTwo) {
    const Shape corners = pieces::drawn(20, 20, [](int x, int y) { return (x < 10) == (y < 10); });
    EXPECT_EQ(pieces::partAreas(corners), std::vector<long>{200});
    const Shape apart =
        pieces::drawn(21, 10, [](int x, int y) { return x < 10 || (x > 10 && y < 5); });
    EXPECT_EQ(pieces::partAreas(apart), (std::vector<long>{100, 50}));
    EXPECT_EQ(pieces::partAreas(rectangle(7, 3)), std::vector<long>{21});
}

}  // namespace
