#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsRecorder.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "game/GameApplication.h"
#include "game/GameLayer.h"
#include "game/Globals.h"

// A launched game in the headless harness with the real assets. Each test has an application
// of its own, so its state starts as it does when the library is loaded
class GameFixture : public ::testing::Test {
protected:
    explicit GameFixture(const engine::TestHarness::Options& options = {}) : harness_(options) {
        installGameApplication(std::make_unique<GameApplication>());
        analyticsSink_ =
            engine::AnalyticsRecorder::addSink([this](const engine::AnalyticsRecord& r) {
                analytics.push_back(r.kind + " " + r.name);
            });
        engine::Director::getInstance()->setSceneChangeCallback(
            [this](engine::Scene*) { ++sceneChanges; });
    }
    ~GameFixture() override { engine::AnalyticsRecorder::removeSink(analyticsSink_); }

    // The launch as the platform does it, then one frame so the first scene is on stage. A
    // second launch is the platform's activity coming back while the library stays loaded
    void launch() {
        GameApplication* app = gameApplication();
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
        harness_.advanceFrames(1);
    }

    static engine::Vec2 centre(const engine::Node* node) {
        engine::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    template <typename T>
    void runScreen() {
        engine::Director::getInstance()->replaceScene(T::createScene());
        harness_.advanceFrames(1);
    }

    // Audio calls of one kind, in order
    std::vector<engine::RecordingAudioBackend::Call> audioCalls(const std::string& name) const {
        std::vector<engine::RecordingAudioBackend::Call> out;
        for (const auto& c : harness_.audioCalls())
            if (c.name == name) out.push_back(c);
        return out;
    }
    bool played(const std::string& file) const {
        for (const auto& c : harness_.audioCalls())
            if (c.name == "playEffect" && c.file == file) return true;
        return false;
    }

    engine::TestHarness harness_;
    std::vector<std::string> analytics;
    int sceneChanges = 0;

private:
    int analyticsSink_ = 0;
};
