#pragma once

namespace engine {

// The high-density set (twice the design size) is used once a frame would stretch a design-size
// picture by more than this: up to a quarter larger, the softness is hard to see and the 1x set
// costs a quarter of the memory and decoding; past it (a 1440 x 1080 full screen, a tablet's
// 2048 x 1536) the 1x picture is visibly blown up, and the 2x one drawn smaller stays sharp
inline constexpr float kHighDensityAbove = 1.25f;

// Texels a picture unit for a frame framePixelsWide pixels across showing a design designWide
// units across: 2 strictly above kHighDensityAbove times the design, else 1
int pictureScaleFor(float framePixelsWide, float designWide);

}  // namespace engine
