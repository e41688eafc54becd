#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Keeps a copy of the last frame's draw list for tests
class CaptureRenderer : public Renderer {
public:
    void render(const DrawList& list, const Size& designSize) override;
    const DrawList& lastFrame() const { return last_; }
    int framesRendered() const { return frames_; }

private:
    DrawList last_;
    int frames_ = 0;
};

}  // namespace engine
