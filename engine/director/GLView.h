#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

// What the game asks of the drawing surface before it is made
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

enum class ResolutionPolicy { ExactFit };

// The window, the frame the game is drawn in (the whole window, or the largest rectangle of a
// fixed shape centred in it) and the design resolution stretched over the frame, each axis by
// its own factor. Window pixels have their origin top-left; design units bottom-left
class GLView : public Ref {
public:
    // The window, all of it the frame until a frame aspect is set
    static GLView* create(const Size& windowSize);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const Size& getFrameSize() const { return frameSize_; }
    // Width over height of the frame from now on, fitted into the window; 0 for the whole window
    void setFrameAspect(float aspect);
    // The window in pixels, with the frame fitted into it
    void setWindowSize(const Size& windowSize);
    const Size& getWindowSize() const { return windowSize_; }
    // Where the frame lies in the window, in window pixels (origin top-left)
    Rect getFrameInWindow() const { return Rect(frameOrigin_, frameSize_); }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // Before a design resolution is set, the frame size
    const Size& getDesignResolutionSize() const { return designSize_; }
    bool hasDesignResolution() const { return hasDesignResolution_; }
    float getScaleX() const { return frameSize_.width / designSize_.width; }
    float getScaleY() const { return frameSize_.height / designSize_.height; }

    Vec2 windowToDesign(Vec2 pixel) const;
    Vec2 designToWindow(Vec2 point) const;

    // Input from the platform in window pixels, handed to the event dispatcher in design units.
    // A touch that begins outside the frame is not handed on
    void handleTouchBegan(int id, Vec2 pixel);
    void handleTouchMoved(int id, Vec2 pixel);
    void handleTouchEnded(int id, Vec2 pixel);
    void handleTouchCancelled(int id, Vec2 pixel);

private:
    GLView() = default;
    // The director's own view tells it, so the pictures follow the frame
    void noteFrameChange();
    Size windowSize_;
    Size frameSize_;
    Vec2 frameOrigin_;
    float frameAspect_ = 0;
    Size designSize_;
    bool hasDesignResolution_ = false;
};

}  // namespace engine
