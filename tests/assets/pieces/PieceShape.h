#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Texture.h"

// A jigsaw piece's shape as a child sees it, and the two measures that tell pieces apart: how much
// two shapes overlap laid on each other, and whether a shape hangs together on a thin neck
namespace pieces {

// The pixels of a picture that are more than half opaque, cropped to their box
struct Shape {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cells;

    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               cells[size_t(y) * size_t(width) + size_t(x)] != 0;
    }
    long area() const { return long(std::count(cells.begin(), cells.end(), uint8_t(1))); }
};

// A shape drawn by a predicate on a width x height grid, then cropped to its box
inline Shape drawn(int width, int height, const std::function<bool(int, int)>& inside) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y)) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y);
            x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    Shape s;
    if (x1 < 0) return s;
    s.width = x1 - x0 + 1;
    s.height = y1 - y0 + 1;
    s.cells.resize(size_t(s.width) * size_t(s.height));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.cells[size_t(y) * size_t(s.width) + size_t(x)] = inside(x + x0, y + y0) ? 1 : 0;
    return s;
}

inline Shape shapeOf(const engine::Texture& t) {
    return drawn(t.getPixelsWide(), t.getPixelsHigh(),
                 [&](int x, int y) { return t.alphaAt(x, y) > 127; });
}

// The shape turned clockwise by a number of quarter turns, then mirrored left to right or not:
// the eight ways a child can lay a piece down
inline Shape turned(const Shape& s, int quarters, bool mirrored) {
    const int q = ((quarters % 4) + 4) % 4;
    const int w = q % 2 == 1 ? s.height : s.width;
    const int h = q % 2 == 1 ? s.width : s.height;
    return drawn(w, h, [&](int x, int y) {
        if (mirrored) x = w - 1 - x;
        // Where the pixel (x, y) of the turned shape comes from
        switch (q) {
            case 1:
                return s.at(y, s.height - 1 - x);
            case 2:
                return s.at(s.width - 1 - x, s.height - 1 - y);
            case 3:
                return s.at(s.width - 1 - y, x);
            default:
                return s.at(x, y);
        }
    });
}

struct Point {
    double x = 0;
    double y = 0;
};

// The centre of a shape's area: where the eye puts a shape's middle, which a knob or a thin tail
// on one side moves far less than it moves the middle of the box
inline Point areaCentre(const Shape& s) {
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (!s.at(x, y)) continue;
            sx += x, sy += y;
            ++n;
        }
    }
    if (n == 0) return {};
    return {sx / double(n), sy / double(n)};
}

// Intersection over union of two shapes laid centre of area on centre of area, the second in
// the one of its eight quarter turns and mirror images that fits best: 1 for the same shape
// however it lies, near 0 for shapes that share little
inline double overlap(const Shape& a, const Shape& b) {
    const Point ca = areaCentre(a);
    const long areaA = a.area(), areaB = b.area();
    double best = 0;
    for (int quarters = 0; quarters < 4; ++quarters) {
        for (bool mirrored : {false, true}) {
            const Shape t = turned(b, quarters, mirrored);
            const Point ct = areaCentre(t);
            // The whole-pixel shift that lays t's centre on a's, halves rounded up
            const int dx = int(std::floor(ca.x - ct.x + 0.5));
            const int dy = int(std::floor(ca.y - ct.y + 0.5));
            long both = 0;
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width; ++x) both += t.at(x, y) && a.at(x + dx, y + dy);
            const long either = areaA + areaB - both;
            if (either > 0) best = std::max(best, double(both) / double(either));
        }
    }
    return best;
}

// The areas of the parts of a grid's set cells, largest first; cells touching at a side or a
// corner are in one part, as the eye follows a line of pixels that steps diagonally
inline std::vector<long> partAreas(int w, int h, const std::vector<uint8_t>& cells) {
    std::vector<uint8_t> seen(cells.size(), 0);
    std::vector<long> areas;
    std::vector<size_t> stack;
    for (size_t start = 0; start < cells.size(); ++start) {
        if (!cells[start] || seen[start]) continue;
        long area = 0;
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            ++area;
            const int x = int(i % size_t(w)), y = int(i / size_t(w));
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    const size_t j = size_t(ny) * size_t(w) + size_t(nx);
                    if (cells[j] && !seen[j]) seen[j] = 1, stack.push_back(j);
                }
            }
        }
        areas.push_back(area);
    }
    std::sort(areas.rbegin(), areas.rend());
    return areas;
}

inline std::vector<long> partAreas(const Shape& s) {
    return partAreas(s.width, s.height, s.cells);
}

// The parts of a shape that a disc of the given diameter reaches rolling inside it (the
// shape's opening by the disc), as their areas, largest first. A neck narrower than the disc
// leaves the lumps it joins apart; what is thinner everywhere is not reached at all
inline std::vector<long> partsADiscReaches(const Shape& s, int diameter) {
    // The disc's pixels: those whose centres lie within it, drawn in a diameter-wide square
    struct Row {
        int y;
        int x0;
        int x1;
    };
    std::vector<Row> disc;
    const double r = diameter / 2.0;
    for (int y = 0; y < diameter; ++y) {
        const double dy = y + 0.5 - r;
        int x0 = diameter, x1 = -1;
        for (int x = 0; x < diameter; ++x) {
            const double dx = x + 0.5 - r;
            if (dx * dx + dy * dy > r * r) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        }
        if (x1 > x0) disc.push_back({y, x0, x1});
    }
    // Runs of the shape's pixels to the right of every pixel, so a disc row is tested at once
    const int w = s.width, h = s.height;
    std::vector<int> run(size_t(w + 1) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = w - 1; x >= 0; --x)
            run[size_t(y) * size_t(w + 1) + size_t(x)] =
                s.at(x, y) ? run[size_t(y) * size_t(w + 1) + size_t(x + 1)] + 1 : 0;
    // Every place the disc fits paints the disc, row by row, as +1 and -1 at its ends
    std::vector<int> paint(size_t(w + 1) * size_t(h), 0);
    for (int ay = 0; ay + diameter <= h; ++ay) {
        for (int ax = 0; ax + diameter <= w; ++ax) {
            const bool fits = std::all_of(disc.begin(), disc.end(), [&](const Row& row) {
                return run[size_t(ay + row.y) * size_t(w + 1) + size_t(ax + row.x0)] >=
                       row.x1 - row.x0;
            });
            if (!fits) continue;
            for (const Row& row : disc) {
                ++paint[size_t(ay + row.y) * size_t(w + 1) + size_t(ax + row.x0)];
                --paint[size_t(ay + row.y) * size_t(w + 1) + size_t(ax + row.x1)];
            }
        }
    }
    std::vector<uint8_t> reached(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        int layers = 0;
        for (int x = 0; x < w; ++x) {
            layers += paint[size_t(y) * size_t(w + 1) + size_t(x)];
            reached[size_t(y) * size_t(w) + size_t(x)] = layers > 0 ? 1 : 0;
        }
    }
    return partAreas(w, h, reached);
}

}  // namespace pieces
