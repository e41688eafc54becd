/*
 * Leads from one scene to another over a set time. start takes hold of the old scene and zeroes
 * the clock, advance moves the clock on, and isDone tells when it has reached the duration. Both
 * scenes are retained while held here; finish lets the old one go and passes the new one on. The
 * fade uses the same clock to choose which scene to draw and how dark the overlay is.
 */
#include "engine/director/Transition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/action/Action.h"

namespace engine {

TransitionScene::~TransitionScene() {
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!Scene::init() || !inScene) return false;
    duration_ = std::max(0.0f, duration);
    inScene_ = inScene;
    inScene_->retain();
    return true;
}

bool TransitionScene::isDone() const {
    return elapsed_ + kTimeEpsilon >= duration_;
}

void TransitionScene::start(Scene* outScene) {
    outScene_ = outScene;
    if (outScene_) {
        outScene_->retain();
        outScene_->onExitTransitionDidStart();
    }
    elapsed_ = 0;
}

void TransitionScene::advance(double dt) {
    elapsed_ += std::max(0.0, dt);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    inScene_->onEnter();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // A running in-scene is left alone: its actions and timers are in use on the stage.
    if (inScene_ && !inScene_->isRunning()) inScene_->cleanup();
}

Scene* TransitionScene::finish() {
    if (outScene_) {
        outScene_->onExit();
        outScene_->cleanup();
        outScene_->release();
        outScene_ = nullptr;
    }
    Scene* in = inScene_;
    // Cleared without a release: the reference taken in initWithDuration passes to the caller, and
    // the destructor then skips it.
    inScene_ = nullptr;
    return in;
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return createWith<TransitionFade>(&TransitionFade::initWithDuration, duration, scene);
}

bool TransitionFade::showsInScene() const {
    return elapsed_ + kTimeEpsilon >= duration_ / 2.0;
}

uint8_t TransitionFade::overlayAlpha() const {
    if (duration_ <= 0) return 0;
    double half = duration_ / 2.0;
    // Rises to 1 at the middle, then falls. With a duration of 1 s, both 0.25 s and 0.75 s give
    // 0.5, an alpha of 128.
    double t = showsInScene() ? (duration_ - elapsed_) / half : elapsed_ / half;
    return static_cast<uint8_t>(std::lround(std::clamp(t, 0.0, 1.0) * 255.0));
}

void TransitionFade::visit(DrawQueue& queue, const Mat4& parentMatrix, const Color4F& parentColor) {
    Scene* shown = showsInScene() || !outScene_ ? inScene_ : outScene_;
    if (shown) shown->visit(queue, parentMatrix, parentColor);
    // The overlay goes over everything, global z included
    queue.add({this, parentMatrix, parentColor, std::numeric_limits<float>::infinity()});
}

void TransitionFade::draw(DrawContext& context, const DrawItem&) {
    const Size& size = context.designSize();
    context.addSolidRect(Rect(0, 0, size.width, size.height), {0, 0, 0, overlayAlpha()});
}

}  // namespace engine
