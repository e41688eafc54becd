#include "engine/director/GLView.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

namespace {
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

GLView* GLView::create(const Size& frameSize) {
    auto* view = new GLView;
    view->frameSize_ = frameSize;
    view->designSize_ = frameSize;
    view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }

void GLView::setFrameSize(const Size& frameSize) {
    frameSize_ = frameSize;
    if (!hasDesignResolution_) designSize_ = frameSize;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = Size(width, height);
    hasDesignResolution_ = true;
}

Vec2 GLView::windowToDesign(Vec2 pixel) const {
    return {pixel.x / getScaleX(), (frameSize_.height - pixel.y) / getScaleY()};
}

Vec2 GLView::designToWindow(Vec2 point) const {
    return {point.x * getScaleX(), frameSize_.height - point.y * getScaleY()};
}

void GLView::handleTouchBegan(int id, Vec2 pixel) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(id, windowToDesign(pixel), pixel);
}

void GLView::handleTouchMoved(int id, Vec2 pixel) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(id, windowToDesign(pixel), pixel);
}

void GLView::handleTouchEnded(int id, Vec2 pixel) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(id, windowToDesign(pixel), pixel);
}

void GLView::handleTouchCancelled(int id, Vec2 pixel) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(id, windowToDesign(pixel),
                                                                          pixel);
}

}  // namespace engine
