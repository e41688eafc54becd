#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/FreeMemory.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Application.h"
#include "engine/director/GLView.h"
#include "engine/director/PictureSetRule.h"
#include "engine/director/Transition.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during exit still reach it
    static Director* director = new Director;
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    giveLargeBlocksPagesOfTheirOwn();
}

void Director::reset() {
    if (transition_) finishTransition();
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_->release();
        runningScene_ = nullptr;
    }
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    AutoreleasePool::current().drain();
    eventDispatcher_->removeAllEventListeners();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    AutoreleasePool::current().drain();
    if (view_) {
        view_->release();
        view_ = nullptr;
    }
    // No frame: the design-size pictures and text, as a new launch starts
    TextureCache::getInstance()->setPictureScale(1);
    TextRasterizer::setScale(1);
    renderer_ = nullptr;
    sceneChanged_ = nullptr;
    mainThreadQueue_.clear();
    drawQueue_.clear();
    drawList_.clear();
    animationInterval_ = 1.0f / 60;
    displayStats_ = false;
    paused_ = false;
    animating_ = true;
    ended_ = false;
    nextDeltaZero_ = false;
    totalTime_ = 0;
    deltaTime_ = 0;
    totalFrames_ = 0;
    drewLastFrame_ = false;
    rendererDrew_ = false;
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
    frameChanged();
}

void Director::frameChanged() {
    if (!view_) return;
    const float framePixelsWide = view_->getFrameSize().width;
    const float designWide = view_->getDesignResolutionSize().width;
    TextureCache::getInstance()->setPictureScale(pictureScaleFor(framePixelsWide, designWide));
    TextRasterizer::setScale(designWide > 0 ? framePixelsWide / designWide : 1);
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size(1024, 768);
}

Size Director::getWinSizeInPixels() const {
    return view_ ? view_->getFrameSize() : getWinSize();
}

void Director::setAnimationInterval(float seconds) {
    // Zero, negative, infinite and NaN values are ignored and the earlier interval stays.
    if (seconds > 0 && std::isfinite(seconds)) animationInterval_ = seconds;
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    // Asking again for the scene that already waits does nothing, so it is retained only once.
    if (!scene || scene == nextScene_) return;
    scene->retain();
    if (nextScene_) {
        // A screen starts its actions and timers as it is built; the action manager would keep
        // the nodes of a scene that never came in for good
        if (!nextScene_->isRunning()) nextScene_->cleanup();
        nextScene_->release();
    }
    nextScene_ = scene;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    // Without this check, a resume that was not needed would cost the next frame its time.
    if (!paused_) return;
    paused_ = false;
    nextDeltaZero_ = true;
}

void Director::stopAnimation() {
    animating_ = false;
    eventDispatcher_->cancelActiveTouch();
}

void Director::startAnimation() {
    if (animating_) return;
    animating_ = true;
    nextDeltaZero_ = true;
}

void Director::enterBackground() {
    // The hook runs before the flush, so settings it changes are written too.
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    // The writer logged why; the settings stay in memory and the next flush tries again
    UserDefault* settings = UserDefault::getInstance();
    if (!settings->flush())
        log("Director: %s not saved on going to the background", settings->filePath().c_str());
}

void Director::enterForeground() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void Director::shutdown() {
    UserDefault* settings = UserDefault::getInstance();
    if (!settings->flush())
        log("Director: %s not saved on shutting down; changes since the last save are lost",
            settings->filePath().c_str());
    reset();
}

// Needs a transition in progress. The in-scene is not retained here, so the later release of
// runningScene_ relies on finish() handing over a reference.
void Director::finishTransition() {
    Scene* in = transition_->finish();
    // The transition was the running scene; the director now holds the in-scene instead
    TransitionScene* done = transition_;
    // The director's fields are settled before the callbacks below, so code in them already sees
    // the in-scene running and no transition.
    transition_ = nullptr;
    runningScene_ = in;
    done->onExit();
    done->release();
    in->onEnterTransitionDidFinish();
}

void Director::switchScene() {
    Scene* next = nextScene_;
    // Cleared before any callback runs, so a scene that asks for another one while entering leaves
    // a fresh request for the next tick. The reference held here moves on to runningScene_.
    nextScene_ = nullptr;
    // A new request wins over a transition that is still running: it ends at once
    if (transition_) finishTransition();

    eventDispatcher_->cancelActiveTouch();
    auto* transition = dynamic_cast<TransitionScene*>(next);
    if (transition) {
        // The transition gets the old scene before the director lets go of its own reference to
        // it.
        transition->start(runningScene_);
        if (runningScene_) runningScene_->release();
        runningScene_ = transition;
        transition_ = transition;
        transition->onEnter();
    } else {
        if (runningScene_) {
            // Without a transition the old scene leaves completely before the new one enters.
            runningScene_->onExitTransitionDidStart();
            runningScene_->onExit();
            runningScene_->cleanup();
            runningScene_->release();
        }
        runningScene_ = next;
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // For a transition this reports the transition itself; tick() reports the in-scene once it has
    // finished.
    if (sceneChanged_) sceneChanged_(runningScene_);
}

void Director::tick(double dt, bool draw) {
    drewLastFrame_ = false;
    if (!animating_) return;
    if (std::isnan(dt) || dt < 0 || nextDeltaZero_) dt = 0;
    nextDeltaZero_ = false;
    deltaTime_ = dt;
    totalTime_ += dt;
    ++totalFrames_;

    mainThreadQueue_.runPending();
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }

    const Scene* sceneBefore = runningScene_;
    if (transition_) {
        transition_->advance(dt);
        if (transition_->isDone()) {
            finishTransition();
            if (sceneChanged_ && !nextScene_) sceneChanged_(runningScene_);
        }
    }
    if (nextScene_) switchScene();

    if (draw && renderer_) {
        drawScene(drawList_);
        renderer_->render(drawList_, getWinSize());
        drewLastFrame_ = true;
        rendererDrew_ = true;
    }
    AutoreleasePool::current().drain();
    // The scene that left has let go of its pictures by now; nothing else needs them
    TextureCache* textures = TextureCache::getInstance();
    if (runningScene_ != sceneBefore) {
        textures->removeUnusedTextures();
        returnFreeMemorySoon();
    } else {
        // Pictures prepared for the scenes ahead go to the renderer a slice a frame, not in the
        // frame that brought a scene in, which uploaded that scene's own. Frames left undrawn
        // by a renderer that draws some (a headless run's one in N) take their slice too, as
        // every frame of a device does, so a screen does not meet its pictures at its first draw
        Renderer* uploader = draw || rendererDrew_ ? renderer_ : nullptr;
        // What is left of large pictures sent in part comes first, within the same slice
        const size_t continued =
            uploader ? uploader->continueUploads(TextureCache::kUploadBudget) : 0;
        textures->uploadPrepared(uploader, TextureCache::kUploadBudget -
                                               std::min(continued, TextureCache::kUploadBudget));
    }
}

void Director::drawScene(DrawList& list) {
    drawScene(list, renderer_ && renderer_->drawsOutlines());
}

void Director::drawScene(DrawList& list, bool outlines) {
    list.clear();
    drawQueue_.clear();
    // The list is already cleared, so without a scene the frame is empty rather than a repeat of
    // the last one.
    if (!runningScene_) return;
    // Drawing takes two passes: the visit collects items from the scene tree, and after sorting
    // each node draws into the list. The order on screen can therefore differ from the order in
    // the tree.
    runningScene_->visit(drawQueue_, Mat4::identity(), Color4F{});
    drawQueue_.sortByGlobalZOrder();
    DrawContext context(list, getWinSize(), outlines);
    for (const DrawItem& item : drawQueue_.items()) item.node->draw(context, item);
}

}  // namespace engine
