#pragma once

#include "engine/render/Texture.h"

namespace engine {

// Keeps only the part of a decoded picture with any visible pixel, and a ring of one clear pixel
// around it (where the picture has room, colour and all, as filtering blends it into the edge),
// when that drops at least kTrimmedShare of the pixels; otherwise the content is the whole
// picture. The picture's size stays as decoded; the colour under clear pixels past the ring goes,
// and with it nothing that draws with a blend weighted by the picture's alpha
void trimToContent(DecodedPicture& picture);

// The least share of a picture's pixels worth dropping
inline constexpr double kTrimmedShare = 0.2;

}  // namespace engine
