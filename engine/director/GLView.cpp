#include "engine/director/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

namespace {
// Held outside any view, so the attributes can be set before the first one is created.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

GLView* GLView::create(const Size& windowSize) {
    auto* view = new GLView;
    view->setWindowSize(windowSize);
    // The pool now holds the only reference, so the caller must retain the view to keep it past
    // the next drain.
    view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

void GLView::setFrameAspect(float aspect) {
    // Zero, negative and NaN all become 0, which means the frame fills the window.
    frameAspect_ = aspect > 0 ? aspect : 0;
    setWindowSize(windowSize_);
}

void GLView::setWindowSize(const Size& windowSize) {
    windowSize_ = windowSize;
    frameSize_ = windowSize;
    frameOrigin_ = {0, 0};
    if (frameAspect_ > 0 && windowSize.width > 0 && windowSize.height > 0) {
        // Whole pixels, so a window of exactly that shape is the frame itself
        frameSize_.width = std::round(std::min(windowSize.width, windowSize.height * frameAspect_));
        frameSize_.height = std::round(frameSize_.width / frameAspect_);
        frameOrigin_ = {std::floor((windowSize.width - frameSize_.width) / 2),
                        std::floor((windowSize.height - frameSize_.height) / 2)};
    }
    if (!hasDesignResolution_) designSize_ = frameSize_;
    noteFrameChange();
}

void GLView::noteFrameChange() {
    Director* director = Director::getInstance();
    if (director->getOpenGLView() == this) director->frameChanged();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = Size(width, height);
    hasDesignResolution_ = true;
    noteFrameChange();
}

Vec2 GLView::windowToDesign(Vec2 pixel) const {
    const Vec2 inFrame = pixel - frameOrigin_;
    // Window pixels count down from the top while design y counts up from the bottom. In a frame
    // 600 high at scale 2, a pixel 100 below its top is at design y 250.
    return {inFrame.x / getScaleX(), (frameSize_.height - inFrame.y) / getScaleY()};
}

Vec2 GLView::designToWindow(Vec2 point) const {
    return frameOrigin_ + Vec2(point.x * getScaleX(), frameSize_.height - point.y * getScaleY());
}

void GLView::handleTouchBegan(int id, Vec2 pixel) {
    // What shows beyond the frame is the scene going on, not a place to play: the game lays
    // out what a child may take inside the frame, and beside it lie things on their way in or
    // the selection's other pages. A touch begun in the frame may still leave it
    if (!getFrameInWindow().containsPoint(pixel)) return;
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(id, windowToDesign(pixel),
                                                                      pixel);
}

void GLView::handleTouchMoved(int id, Vec2 pixel) {
    // Not checked against the frame, so the design position can be negative or beyond the design
    // size.
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(id, windowToDesign(pixel),
                                                                      pixel);
}

void GLView::handleTouchEnded(int id, Vec2 pixel) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(id, windowToDesign(pixel),
                                                                      pixel);
}

void GLView::handleTouchCancelled(int id, Vec2 pixel) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(id, windowToDesign(pixel),
                                                                          pixel);
}

}  // namespace engine
