#include "game/SurroundBackground.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"

using namespace engine;

namespace {

// The frame is fitted in whole pixels: less than this left over is no margin
constexpr float kWholePixel = 0.5f;

}  // namespace

SurroundBackground* SurroundBackground::create(const std::string& name) {
    return createWith<SurroundBackground>(&SurroundBackground::initWithName, name);
}

bool SurroundBackground::initWithName(const std::string& name) {
    if (!init()) return false;
    name_ = name;
    showBandForWindow();
    return true;
}

std::string SurroundBackground::bandFor(const std::string& name) {
    const GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return name + ".png";
    const Size window = view->getWindowSize(), frame = view->getFrameSize();
    if (window.width - frame.width >= kWholePixel) return name + "_wide.png";
    if (window.height - frame.height >= kWholePixel) return name + "_tall.png";
    return name + ".png";
}

void SurroundBackground::visit(DrawQueue& queue, const Mat4& parentMatrix,
                               const Color4F& parentColor) {
    // A resize or a trip to full screen shows its new shape in the very next frame
    showBandForWindow();
    Sprite::visit(queue, parentMatrix, parentColor);
}

void SurroundBackground::showBandForWindow() {
    std::string band = bandFor(name_);
    if (band == shown_) return;
    setTexture(band);
    shown_ = std::move(band);
}

SurroundBackground* addSurroundBackground(Node* parent, const std::string& name, Vec2 position,
                                          int z) {
    SurroundBackground* background = SurroundBackground::create(name);
    background->setPosition(position);
    parent->addChild(background, z);
    return background;
}
