#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PictureDecoder.h"
#include "tests/assets/AssetManifest.h"

// An HD picture against its design-size twin: drawn at twice the pixels, it must show what its
// twin shows in the same place, so the game can swap one for the other
namespace assets {

inline const std::string kHdDir = kAssetDir + "hd/";

// How alike a twin must be. Edges drawn at twice the pixels move a small picture's ink by up to
// 0.36 of a design-size pixel (a piece's shadow) and change it by up to 4 %, 4 levels on average;
// a picture cut or placed by a pixel count that missed the scale moves it by half a pixel or more
constexpr double kMostMiddleOffset = 0.4;
constexpr double kMostInkChange = 0.05;
constexpr double kMostMeanDifference = 5.0;

struct Picture {
    int width = 0, height = 0;
    // Straight-alpha RGBA, rows top to bottom
    std::vector<uint8_t> rgba;
};

inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline Picture decoded(const std::string& path) {
    Picture p;
    std::string error;
    const bool ok = engine::PictureDecoder::get()->decodePng(
        fileText(path),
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
inline std::vector<double> seen(const Picture& p, Rect r, int grain) {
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
inline Likeness compare(const std::vector<double>& design, const std::vector<double>& hd,
                        int width) {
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
    // A clear picture (the brush) is alike only to a clear twin
    if (ink[0] <= 0 && ink[1] <= 0) return {0, 0, difference / double(design.size())};
    if (ink[0] <= 0 || ink[1] <= 0) return {1e9, 1e9, 1e9};
    const double dx = sumX[1] / ink[1] - sumX[0] / ink[0];
    const double dy = sumY[1] / ink[1] - sumY[0] / ink[0];
    return {std::max(std::abs(dx), std::abs(dy)), std::abs(ink[1] / ink[0] - 1),
            difference / double(design.size())};
}

inline void expectTwins(const Picture& design, Rect r, const Picture& hd, const std::string& what) {
    const Likeness l = compare(seen(design, r, 1), seen(hd, r, 2), r.width);
    EXPECT_LE(l.middleOffset, kMostMiddleOffset) << what << ": its ink stands elsewhere";
    EXPECT_LE(l.inkChange, kMostInkChange) << what << ": not as much ink";
    EXPECT_LE(l.meanDifference, kMostMeanDifference) << what << ": shows something else";
}

}  // namespace assets
