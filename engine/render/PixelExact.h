#pragma once

#include <cstddef>

namespace engine {

// A batch's triangles as a backend holds them: each vertex has two floats of position, in
// output pixels with the origin top-left, and two of texture coordinates, in fractions of the
// texture; one vertex every stride bytes, three indices a triangle
struct TexturedTriangles {
    const float* positions = nullptr;
    const float* texCoords = nullptr;
    size_t stride = 0;
    const int* indices = nullptr;
    size_t indexCount = 0;
};

// Every triangle lays its texture one texel to a pixel, moved by whole pixels: not scaled,
// turned or flipped. Each pixel's centre then samples a texel's centre, where nearest sampling
// gives the pixels of linear sampling for less work. False for no triangles and for a triangle
// without area, whose mapping its corners do not fix
bool isPixelExact(const TexturedTriangles& triangles, int textureWidth, int textureHeight);

}  // namespace engine
