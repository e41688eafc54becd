#include "engine/director/PictureSetRule.h"

namespace engine {

int pictureScaleFor(float framePixelsWide, float designWide) {
    if (designWide <= 0) return 1;
    return framePixelsWide > kHighDensityAbove * designWide ? 2 : 1;
}

}  // namespace engine
