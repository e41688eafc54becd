/*
 * Gives the director a view for the length of a scope and takes it away again at the end, so a
 * test that needs a view leaves none behind.
 */
#pragma once

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"

namespace bridgetest {

// Installs a view of that frame size and design resolution for one test
class ScopedGLView {
public:
    ScopedGLView(engine::Size frame, engine::Size design) {
        engine::GLView* view = engine::GLView::create(frame);
        view->setDesignResolutionSize(design.width, design.height,
                                      engine::ResolutionPolicy::ExactFit);
        engine::Director::getInstance()->setOpenGLView(view);
    }
    ~ScopedGLView() {
        engine::Director::getInstance()->setOpenGLView(nullptr);
        // Drained after the director has let go of the view, so what waits in the pool is released
        // now and not during a later test.
        engine::AutoreleasePool::current().drain();
    }
    ScopedGLView(const ScopedGLView&) = delete;
    ScopedGLView& operator=(const ScopedGLView&) = delete;
};

}  // namespace bridgetest
