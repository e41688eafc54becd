/*
 * Keeps the one installed rasterizer in a plain pointer, null until set and never deleted here.
 */
#include "engine/render/TextRasterizer.h"

namespace engine {

namespace {

TextRasterizer* installed = nullptr;

}  // namespace

TextRasterizer* TextRasterizer::get() {
    return installed;
}

void TextRasterizer::set(TextRasterizer* rasterizer) {
    installed = rasterizer;
}

}  // namespace engine
