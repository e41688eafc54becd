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

SurroundBackground::Band SurroundBackground::bandOfWindow() {
    const GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return Band::Plain;
    const Size window = view->getWindowSize(), frame = view->getFrameSize();
    if (window.width - frame.width >= kWholePixel) return Band::Wide;
    if (window.height - frame.height >= kWholePixel) return Band::Tall;
    return Band::Plain;
}

std::string SurroundBackground::fileOf(const std::string& name, Band band) {
    switch (band) {
        case Band::Wide:
            return name + "_wide.png";
        case Band::Tall:
            return name + "_tall.png";
        case Band::None:
        case Band::Plain:
            break;
    }
    return name + ".png";
}

std::string SurroundBackground::bandFor(const std::string& name) {
    return fileOf(name, bandOfWindow());
}

void SurroundBackground::visit(DrawQueue& queue, const Mat4& parentMatrix,
                               const Color4F& parentColor) {
    // A resize or a trip to full screen shows its new shape in the very next frame
    showBandForWindow();
    Sprite::visit(queue, parentMatrix, parentColor);
}

void SurroundBackground::showBandForWindow() {
    const Band band = bandOfWindow();
    if (band == shown_) return;
    setTexture(fileOf(name_, band));
    shown_ = band;
}

SurroundBackground* addSurroundBackground(Node* parent, const std::string& name, Vec2 position,
                                          int z) {
    SurroundBackground* background = SurroundBackground::create(name);
    background->setPosition(position);
    parent->addChild(background, z);
    return background;
}
