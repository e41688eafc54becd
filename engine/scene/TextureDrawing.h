#pragma once

#include "engine/base/Math.h"
#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"

namespace engine {

class Texture;

// The whole texture stretched over the node's content rectangle, in the item's colour; nothing
// for a missing texture, an empty rectangle or a fully transparent colour
void drawWholeTexture(DrawContext& context, const Texture* texture, const DrawItem& item,
                      const Size& contentSize, BlendMode blend = BlendMode::Normal);

}  // namespace engine
