#pragma once

#include "engine/scene/Scene.h"

namespace engine {

// A scene that leads from the running scene to another. The new scene enters when the
// transition starts; the old one leaves when it ends. The director drives it
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }
    bool isDone() const;

    // Director's side
    void start(Scene* outScene);
    void advance(double dt);
    // Hands the in-scene to the caller with one reference, the out-scene leaves the stage
    Scene* finish();

    void onEnter() override;
    // The in-scene is the transition's until it comes in: one dropped before it started takes
    // the in-scene's actions and timers with it
    void cleanup() override;

protected:
    [[nodiscard]] bool initWithDuration(float duration, Scene* inScene);

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0;
    double elapsed_ = 0;
};

// Darkens the old scene for half the time, then brightens the new one
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    void visit(DrawQueue& queue, const Mat4& parentMatrix, const Color4F& parentColor) override;
    void draw(DrawContext& context, const DrawItem& item) override;
    // 0 (clear) to 255 (black)
    uint8_t overlayAlpha() const;
    bool showsInScene() const;
};

}  // namespace engine
