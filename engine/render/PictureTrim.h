#pragma once

#include "engine/render/RgbaRows.h"
#include "engine/render/Texture.h"

namespace engine {

// A decoded picture keeps only the part with any visible pixel, and a ring of one clear pixel
// around it (where the picture has room, colour and all, as filtering blends it into the edge),
// when that drops at least kTrimmedShare of the pixels; otherwise the content is the whole
// picture. The picture's size stays as decoded; the colour under clear pixels past the ring goes,
// and with it nothing that draws with a blend weighted by the picture's alpha. Fills the picture
// from rows a decoder holds: its size, and the pixels of the part it keeps copied out of them,
// so that no copy of the whole picture is made to be trimmed afterwards. A picture whose pixels
// are all alike keeps one of them (DecodedPicture::oneColour)
void takeContent(DecodedPicture& picture, const RgbaRows& rows);

// The least share of a picture's pixels worth dropping
inline constexpr double kTrimmedShare = 0.2;

}  // namespace engine
