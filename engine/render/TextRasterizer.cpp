#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

TextRasterizer* installed = nullptr;
float textScale = 1;

}  // namespace

TextRasterizer* TextRasterizer::get() {
    return installed;
}

void TextRasterizer::set(TextRasterizer* rasterizer) {
    installed = rasterizer;
}

float TextRasterizer::scale() {
    return textScale;
}

void TextRasterizer::setScale(float scale) {
    textScale = std::isfinite(scale) ? std::max(1.0f, scale) : 1.0f;
}

}  // namespace engine
