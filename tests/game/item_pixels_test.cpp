#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apps/autoplay/ItemPixels.h"

using namespace engine;

namespace {

constexpr int kWidth = 14, kHeight = 10;
constexpr uint8_t kGround = 100;

// A grey frame of kWidth x kHeight
FramePixels groundFrame() {
    FramePixels frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.rgba.assign(size_t(kWidth) * kHeight * 4, kGround);
    return frame;
}

// The frame with the rectangle [x0, x1) x [y0, y1) raised by change in one colour channel
FramePixels withBlock(int x0, int y0, int x1, int y1, int change, size_t channel = 0) {
    FramePixels frame = groundFrame();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            frame.rgba[(size_t(y) * kWidth + size_t(x)) * 4 + channel] = uint8_t(kGround + change);
    return frame;
}

std::set<std::pair<int, int>> asSet(const std::vector<FramePixel>& pixels) {
    std::set<std::pair<int, int>> out;
    for (const FramePixel& p : pixels) out.emplace(p.x, p.y);
    return out;
}

// Every pixel of [x0, x1) x [y0, y1)
std::set<std::pair<int, int>> rectangle(int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.emplace(x, y);
    return out;
}

const PixelArea kWholeFrame{0, 0, kWidth, kHeight};

}  // namespace

// An item drawn as an 8 x 6 block shows in its inside: its one-pixel rim, where a drawn edge
// blends with the ground, is left out on every side
TEST(ItemPixelsTest, AnItemShowsInsideItsRim) {
    const FramePixels without = groundFrame();
    EXPECT_EQ(asSet(itemPixels(withBlock(2, 2, 10, 8, 80), without, kWholeFrame)),
              rectangle(3, 3, 9, 7));
    // A stroke two pixels wide is all rim
    EXPECT_TRUE(itemPixels(withBlock(2, 2, 10, 4, 80), without, kWholeFrame).empty());
    // Reaching the frame's edges: the edge row and column have no neighbour beyond them
    EXPECT_EQ(asSet(itemPixels(withBlock(0, 0, 5, 4, 80), without, kWholeFrame)),
              rectangle(1, 1, 4, 3));
}

// A pixel counts when the item changes a colour by the threshold or more: under it, what shows
// is a faint veil or what a cover lets through
TEST(ItemPixelsTest, AChangeCountsFromTheThresholdInAnyColour) {
    const FramePixels without = groundFrame();
    const std::set<std::pair<int, int>> inside = rectangle(3, 3, 9, 7);
    struct Case {
        size_t channel;
        int change;
        bool shows;
    };
    for (const Case c :
         {Case{0, kItemChange - 1, false}, Case{0, kItemChange, true},
          Case{0, kItemChange + 1, true}, Case{1, kItemChange, true}, Case{2, kItemChange, true},
          Case{2, -kItemChange, true}, Case{1, -(kItemChange - 1), false}, Case{3, 120, false}}) {
        SCOPED_TRACE("change " + std::to_string(c.change) + " in channel " +
                     std::to_string(c.channel));
        const auto shown =
            asSet(itemPixels(withBlock(2, 2, 10, 8, c.change, c.channel), without, kWholeFrame));
        const std::set<std::pair<int, int>> none;
        EXPECT_EQ(shown, c.shows ? inside : none);
    }
}

// Only the area's pixels count, and its edge is a rim of its own, on either axis; an area past
// the frame is cut to it
TEST(ItemPixelsTest, OnlyTheAreaCounts) {
    const FramePixels with = withBlock(2, 2, 10, 8, 80), without = groundFrame();
    struct Case {
        PixelArea area;
        std::set<std::pair<int, int>> shown;
    };
    const Case cases[] = {
        {{5, 0, kWidth, kHeight}, rectangle(6, 3, 9, 7)},
        {{0, 0, 7, kHeight}, rectangle(3, 3, 6, 7)},
        {{0, 5, kWidth, kHeight}, rectangle(3, 6, 9, 7)},
        {{0, 0, kWidth, 5}, rectangle(3, 3, 9, 4)},
        {{-40, -40, 400, 400}, rectangle(3, 3, 9, 7)},
        {{10, 0, kWidth, kHeight}, {}},
        {{4, 4, 4, 9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.x0) + "," + std::to_string(c.area.y0) + " to " +
                     std::to_string(c.area.x1) + "," + std::to_string(c.area.y1));
        EXPECT_EQ(asSet(itemPixels(with, without, c.area)), c.shown);
    }
}

// Frames that cannot be compared pixel for pixel share nothing
TEST(ItemPixelsTest, FramesOfDifferentSizesShareNothing) {
    const FramePixels with = withBlock(2, 2, 10, 8, 80);
    FramePixels other = groundFrame();
    other.width = kWidth - 1;
    EXPECT_TRUE(itemPixels(with, other, kWholeFrame).empty());
    FramePixels cut = groundFrame();
    cut.rgba.resize(cut.rgba.size() / 2);
    EXPECT_TRUE(itemPixels(with, cut, kWholeFrame).empty());
    EXPECT_TRUE(itemPixels(cut, cut, kWholeFrame).empty());
}
