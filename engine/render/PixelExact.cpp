/*
 * Compares, corner by corner, where a vertex lies in the output with where its texture coordinate
 * falls in texels. A triangle passes when all three corners give the same whole-pixel shift and it
 * has area; the first that fails settles the whole batch.
 */
#include "engine/render/PixelExact.h"

#include <cmath>

namespace engine {

namespace {

// Pixels: far less than moves a sample to another texel or changes its weights
constexpr double kSlack = 1e-3;

const float* pairAt(const float* first, size_t stride, int index) {
    // The stride counts bytes, so the step is taken on a char pointer.
    return reinterpret_cast<const float*>(reinterpret_cast<const char*>(first) +
                                          size_t(index) * stride);
}

}  // namespace

bool isPixelExact(const TexturedTriangles& triangles, int textureWidth, int textureHeight) {
    if (triangles.indexCount == 0 || triangles.indexCount % 3 != 0) return false;
    const double width = textureWidth, height = textureHeight;
    for (size_t first = 0; first < triangles.indexCount; first += 3) {
        double x[3], y[3], shiftX[3], shiftY[3];
        for (int k = 0; k < 3; ++k) {
            const int index = triangles.indices[first + size_t(k)];
            const float* position = pairAt(triangles.positions, triangles.stride, index);
            const float* texCoord = pairAt(triangles.texCoords, triangles.stride, index);
            x[k] = position[0];
            y[k] = position[1];
            // Where the texture's top-left corner lands if this corner is only moved
            shiftX[k] = x[k] - double(texCoord[0]) * width;
            shiftY[k] = y[k] - double(texCoord[1]) * height;
        }
        // The first corner picks the shift and the others must agree. In a texture 64 wide, x 10
        // at 0.25 gives 10 - 16 = -6, and x 26 at 0.5 gives -6 too; drawn at double size, x 42
        // would give 10 and fail.
        const double wholeX = std::round(shiftX[0]), wholeY = std::round(shiftY[0]);
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(shiftX[k] - wholeX) > kSlack || std::fabs(shiftY[k] - wholeY) > kSlack)
                return false;
        }
        const double twiceArea = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        if (std::fabs(twiceArea) <= kSlack) return false;
    }
    return true;
}

}  // namespace engine
