#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Math.h"
#include "engine/director/MainThreadQueue.h"
#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TransitionScene;

// Runs the scenes. The platform (a window loop, the headless harness, a phone's frame callback)
// calls tick() once a frame; nothing here loops by itself
class Director {
public:
    static Director* getInstance();

    // Drops every scene, timer, action and listener and starts the clock again; for tests and
    // for a new launch in the same process
    void reset();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // The view's frame or design size changed (a resize, full screen, a turn): the set of
    // pictures (pictureScaleFor) and the text's scale follow the frame's pixels a design unit
    void frameChanged();
    // The design size once one is set, before that the frame size
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSizeInPixels() const;

    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }

    void runWithScene(Scene* scene);
    // Takes effect at the next frame; a later request wins over an earlier one
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    bool isInTransition() const { return transition_ != nullptr; }
    bool hasPendingScene() const { return nextScene_ != nullptr; }

    // Timers and actions stand still; input still arrives
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // The frame loop; while stopped, nothing happens at all
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Asks the frame loop to quit
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    // Called by the platform when it quits: the scene leaves the stage and settings are written
    void shutdown();
    // Called by the platform as the app goes to the background and comes back
    void enterBackground();
    void enterForeground();

    // One frame: the work other threads posted (even while paused), then timers and per-frame
    // updates, then actions, then the scene switch, then drawing (when asked and a renderer is
    // set), then the autorelease pool is drained; after a scene switch the texture cache then
    // lets go of the pictures no scene holds, else a slice of the pictures prepared ahead goes
    // to the renderer (in a frame not drawn too, once the renderer drew one)
    void tick(double dt, bool draw = true);
    // Builds the current frame's triangles without rendering them, with outlines when the
    // renderer wants them, or as asked
    void drawScene(DrawList& list);
    void drawScene(DrawList& list, bool outlines);
    const DrawList& getLastDrawList() const { return drawList_; }

    void setRenderer(Renderer* renderer) {
        renderer_ = renderer;
        rendererDrew_ = false;
    }
    Renderer* getRenderer() const { return renderer_; }

    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // The last tick drew its frame for the renderer (a tick while stopped draws nothing)
    bool drewLastFrame() const { return drewLastFrame_; }
    double getDeltaTime() const { return deltaTime_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    // Where other threads hand work to the game thread; it runs in the next tick
    MainThreadQueue& getMainThreadQueue() { return mainThreadQueue_; }

    // Told after every scene switch, with the scene now running (screenshots, the autoplay bot)
    void setSceneChangeCallback(std::function<void(Scene*)> callback) {
        sceneChanged_ = std::move(callback);
    }

private:
    Director();
    void switchScene();
    void finishTransition();

    GLView* view_ = nullptr;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    TransitionScene* transition_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::function<void(Scene*)> sceneChanged_;
    MainThreadQueue mainThreadQueue_;
    DrawQueue drawQueue_;
    DrawList drawList_;

    float animationInterval_ = 1.0f / 60;
    bool displayStats_ = false;
    bool paused_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool nextDeltaZero_ = false;
    double totalTime_ = 0;
    double deltaTime_ = 0;
    uint64_t totalFrames_ = 0;
    bool drewLastFrame_ = false;
    // Some frame was drawn since the renderer came (a run that never draws uploads nothing)
    bool rendererDrew_ = false;
};

}  // namespace engine
