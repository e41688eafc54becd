/*
 * Draws nothing; each render replaces the kept list and counts a frame.
 */
#include "engine/testing/CaptureRenderer.h"

namespace engine {

void CaptureRenderer::render(const DrawList& list, const Size& /*designSize*/) {
    last_ = list;
    ++frames_;
}

}  // namespace engine
