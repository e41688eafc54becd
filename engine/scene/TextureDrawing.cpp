/*
 * Adds a single quad whose texture coordinates run from 0 to 1, so the picture is neither cropped
 * nor flipped and its own size plays no part.
 */
#include "engine/scene/TextureDrawing.h"

namespace engine {

void drawWholeTexture(DrawContext& context, const Texture* texture, const DrawItem& item,
                      const Size& contentSize, BlendMode blend) {
    if (!texture || contentSize.width <= 0 || contentSize.height <= 0) return;
    Color4B color = DrawContext::toColor4B(item.color);
    if (color.a == 0) return;
    context.addQuad(texture, blend, item.matrix, Rect(0, 0, contentSize.width, contentSize.height),
                    0, 0, 1, 1, color);
}

}  // namespace engine
