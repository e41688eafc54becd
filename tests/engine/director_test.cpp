#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/Transition.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "tests/fixtures/engine/TempDir.h"
#include "tests/fixtures/sdl/NearlyFlatPng.h"

using namespace engine;

namespace {

// Records its life on stage and the touches it receives
class Probe : public Layer {
public:
    static Probe* create(std::vector<std::string>* journal, const std::string& name) {
        auto* p = engine::create<Probe>();
        p->journal_ = journal;
        p->setName(name);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [p](Touch*, Event*) {
            p->journal_->push_back(p->getName() + " touch");
            return true;
        };
        p->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, p);
        return p;
    }
    void onEnter() override {
        Layer::onEnter();
        journal_->push_back(getName() + " enter");
    }
    void onExit() override {
        Layer::onExit();
        journal_->push_back(getName() + " exit");
    }
    ~Probe() override { journal_->push_back(getName() + " destroyed"); }

private:
    std::vector<std::string>* journal_ = nullptr;
};

Scene* sceneWith(std::vector<std::string>* journal, const std::string& name) {
    Scene* scene = Scene::create();
    scene->addChild(Probe::create(journal, name));
    return scene;
}

// A scene's screen starts its actions and timers as it is built, before it is on stage
Scene* busySceneWith(std::vector<std::string>* journal, const std::string& name) {
    Scene* scene = sceneWith(journal, name);
    Node* probe = scene->getChildByName(name);
    probe->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    probe->schedule([](float) {}, 0.1f, "tick");
    return scene;
}

struct DirectorTest : ::testing::Test {
    // Before the harness: the scenes it tears down still write to it
    std::vector<std::string> journal;
    TestHarness harness;
    Director* director = Director::getInstance();
};

TEST_F(DirectorTest, ReplaceFromATouchHandlerHappensAtTheNextFrame) {
    Scene* first = Scene::create();
    auto* layer = Layer::create();
    first->addChild(layer);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        director->replaceScene(sceneWith(&journal, "second"));
        // Still the old scene inside the handler
        EXPECT_EQ(director->getRunningScene(), first);
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    harness.runScene(first);

    harness.tap({100, 100});
    EXPECT_TRUE(journal.empty());
    harness.advanceFrames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"second enter"});
    EXPECT_NE(director->getRunningScene(), first);
}

// Between the request and the next frame the old screen is already gone for the child: a second
// tap or the back key could open something on it that no one would close
TEST_F(DirectorTest, AScreenAskedToBeReplacedTakesNoNewTouchOrKey) {
    Scene* first = Scene::create();
    auto* layer = Layer::create();
    first->addChild(layer);
    int touches = 0, keys = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { director->replaceScene(Scene::create()); };
    auto* keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [&](KeyCode, Event*) { ++keys; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener, layer);
    harness.runScene(first);

    harness.tap({100, 100});
    harness.tap({100, 100});
    harness.keyRelease(KeyCode::Back);
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(keys, 0);
    harness.advanceFrames(1);
    EXPECT_NE(director->getRunningScene(), first);
}

TEST_F(DirectorTest, AfterASceneSwitchThePicturesOnlyTheOldSceneShowedAreLetGo) {
    fixtures::TempDir assets;
    for (const char* name : {"old.png", "new.png"}) {
        SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(IMG_SavePNG(pixel, assets.file(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(pixel);
    }
    FileUtils::getInstance()->setSearchPaths({assets.path()});
    TextureCache* cache = TextureCache::getInstance();
    Scene* old = Scene::create();
    old->addChild(Sprite::create("old.png"));
    harness.runScene(old);
    Scene* next = Scene::create();
    next->addChild(Sprite::create("new.png"));
    director->replaceScene(next);

    // No room for unused pictures: the one only the old scene showed goes with it
    cache->setUnusedBudget(0);
    harness.advanceFrames(1);
    cache->setUnusedBudget(TextureCache::kDefaultUnusedBudget);
    EXPECT_EQ(cache->getTextureForKey("old.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("new.png"), nullptr);
}

// Keeps the pictures sent to it ahead, one list a frame
class UploadRecorder : public Renderer {
public:
    void render(const DrawList&, const Size&) override {}
    void uploadAhead(const Texture& texture) override { frames.back().push_back(&texture); }
    // Sends what is left of large pictures first, as much as the budget takes
    size_t continueUploads(size_t budget) override {
        budgets.push_back(budget);
        const size_t sent = std::min(leftOfLargePictures, budget);
        leftOfLargePictures -= sent;
        return sent;
    }

    std::vector<std::vector<const Texture*>> frames;
    size_t leftOfLargePictures = 0;
    std::vector<size_t> budgets;
};

// Three opaque pictures of 2 MB of pixels each, none trimmed smaller, on the search path; a
// pixel apart, so none is held as one colour
std::vector<std::string> twoMegabytePictures(const fixtures::TempDir& assets) {
    std::vector<std::string> names = {"first.png", "second.png", "third.png"};
    for (const std::string& name : names)
        fixtures::writeNearlyFlatPng(assets.file(name), 1024, 512, {10, 20, 30, 255});
    FileUtils::getInstance()->setSearchPaths({assets.path()});
    return names;
}

// Three 2 MB pictures prepared for the scene, and the renderer's record of what each frame sent
class PreparedUploadsTest : public DirectorTest {
protected:
    void SetUp() override {
        names = twoMegabytePictures(assets);
        harness.runScene(Scene::create());
        director->setRenderer(&renderer);
        cache->prepareImages(names);
        cache->waitForPrepared();
    }

    // The pictures a frame sent
    size_t frame(bool draw) {
        renderer.frames.emplace_back();
        director->tick(TestHarness::kFrame, draw);
        return renderer.frames.back().size();
    }

    // Every picture went once, in the order it was named
    void expectEachSentInOrder() {
        director->setRenderer(nullptr);
        std::vector<const Texture*> sent;
        for (const auto& each : renderer.frames) sent.insert(sent.end(), each.begin(), each.end());
        ASSERT_EQ(sent.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(cache->addImage(names[i]), sent[i]);
        cache->removeAllTextures();
    }

    fixtures::TempDir assets;
    std::vector<std::string> names;
    TextureCache* cache = TextureCache::getInstance();
    UploadRecorder renderer;
};

TEST_F(PreparedUploadsTest, FourMegabytesADrawnFrame) {
    // A frame not drawn sends nothing, nor does the frame that brings a scene in
    EXPECT_EQ(frame(false), 0u);
    director->replaceScene(Scene::create());
    EXPECT_EQ(frame(true), 0u);
    // Two of 2 MB fill a frame's 4 MB, the third goes in the next
    EXPECT_EQ(frame(true), 2u);
    EXPECT_EQ(frame(true), 1u);
    EXPECT_EQ(frame(true), 0u);
    expectEachSentInOrder();
}

// A headless run draws one frame in N: once one was drawn, the frames between take their slice
// too, as a device's frames all do, and what large pictures sent in part left goes first, within
// the same 4 MB
TEST_F(PreparedUploadsTest,
       OnceAFrameWasDrawnFramesNotDrawnSendTheirSliceTheRestOfLargePicturesFirst) {
    // Before any drawn frame, no renderer is asked for anything
    EXPECT_EQ(frame(false), 0u);
    EXPECT_TRUE(renderer.budgets.empty());
    director->replaceScene(Scene::create());
    EXPECT_EQ(frame(true), 0u);
    // 3 MB left of a large picture leave 1 MB: one 2 MB picture goes on its own
    renderer.leftOfLargePictures = size_t(3) << 20;
    EXPECT_EQ(frame(false), 1u);
    EXPECT_EQ(renderer.budgets.back(), TextureCache::kUploadBudget);
    EXPECT_EQ(renderer.leftOfLargePictures, 0u);
    // The whole 4 MB for the two others
    EXPECT_EQ(frame(false), 2u);
    expectEachSentInOrder();
}

TEST_F(DirectorTest, FadeShowsTheOldSceneForHalfAndBlocksInput) {
    harness.runScene(sceneWith(&journal, "old"));
    director->replaceScene(TransitionFade::create(0.5f, sceneWith(&journal, "new")));
    harness.advanceFrames(1);
    // The new scene enters as the fade starts; the old one stays until the end
    EXPECT_EQ(journal, (std::vector<std::string>{"old enter", "new enter"}));
    ASSERT_TRUE(director->isInTransition());

    auto* fade = dynamic_cast<TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    std::vector<int> alphas;
    std::vector<bool> showsNew;
    for (int frame = 1; frame <= 30; ++frame) {
        harness.tap({512, 384});
        if (!director->isInTransition()) break;
        alphas.push_back(fade->overlayAlpha());
        showsNew.push_back(fade->showsInScene());
        harness.advanceFrames(1);
    }
    // 0.25 s of old scene (frames 0..14), then the new one brightening
    ASSERT_EQ(showsNew.size(), 30u);
    EXPECT_FALSE(showsNew[14]);
    EXPECT_TRUE(showsNew[15]);
    EXPECT_EQ(alphas[0], 0);
    EXPECT_EQ(alphas[15], 255);
    EXPECT_LT(alphas[29], 20);
    // No touch reached either scene during the fade
    for (const std::string& line : journal)
        EXPECT_EQ(line.find("touch"), std::string::npos) << line;

    harness.advanceFrames(1);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(journal.back(), "old destroyed");
    harness.tap({512, 384});
    EXPECT_EQ(journal.back(), "new touch");
}

// Counts the times it is told its scene is fully shown, where a screen starts its level
class ShownCounter : public Layer {
public:
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        ++shown;
    }
    int shown = 0;
};

// Only the end of a fade tells the in-scene it is shown, and the scene-change callback hears the
// fade as it starts and the in-scene as it ends
TEST_F(DirectorTest, TheEndOfAFadeTellsTheInSceneAndTheCallback) {
    std::vector<Scene*> changes;
    director->setSceneChangeCallback([&](Scene* scene) { changes.push_back(scene); });
    harness.runScene(Scene::create());
    changes.clear();
    Scene* next = Scene::create();
    auto* layer = engine::create<ShownCounter>();
    next->addChild(layer);
    director->replaceScene(TransitionFade::create(0.5f, next));
    harness.advance(0.4);
    EXPECT_EQ(layer->shown, 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NE(dynamic_cast<TransitionFade*>(changes[0]), nullptr);

    harness.advance(0.2);
    EXPECT_EQ(layer->shown, 1);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], next);
    director->setSceneChangeCallback(nullptr);
}

// A scene switched away from goes with everything it ran: a node still running a forever action
// and a timer is destroyed, not kept by the action manager or the scheduler
TEST_F(DirectorTest, ASceneLeftGoesWithItsForeverActionsAndTimers) {
    harness.runScene(busySceneWith(&journal, "old"));
    harness.advance(0.5);
    director->replaceScene(Scene::create());
    harness.advanceFrames(2);
    EXPECT_EQ(journal.back(), "old destroyed");
}

TEST_F(DirectorTest, ReplaceDuringAFadeWinsCleanly) {
    harness.runScene(sceneWith(&journal, "a"));
    director->replaceScene(TransitionFade::create(1.0f, sceneWith(&journal, "b")));
    harness.advance(0.3);
    director->replaceScene(TransitionFade::create(0.2f, sceneWith(&journal, "c")));
    harness.advance(1.0);
    EXPECT_FALSE(director->isInTransition());
    std::vector<std::string> expected = {"a enter", "b enter", "a exit",     "a destroyed",
                                         "c enter", "b exit",  "b destroyed"};
    EXPECT_EQ(journal, expected);
}

// A scene asked for and overridden in the same frame never enters; it goes with the pool at the
// end of the frame, with the actions and timers its screen started, whether asked for bare or
// inside a fade that never started
TEST_F(DirectorTest, PendingReplaceIsOverriddenByALaterOne) {
    struct Case {
        const char* name;
        Scene* (*wrap)(Scene*);
    };
    const Case cases[] = {
        {"bare", [](Scene* scene) { return scene; }},
        {"in a fade", [](Scene* scene) -> Scene* { return TransitionFade::create(1.0f, scene); }},
    };
    for (const Case& c : cases) {
        harness.runScene(sceneWith(&journal, "a"));
        journal.clear();
        director->replaceScene(c.wrap(busySceneWith(&journal, "b")));
        director->replaceScene(busySceneWith(&journal, "c"));
        harness.advanceFrames(1);
        std::vector<std::string> expected = {"a exit", "a destroyed", "c enter", "b destroyed"};
        EXPECT_EQ(journal, expected) << c.name;
    }
}

TEST_F(DirectorTest, PauseKeepsInputFlowing) {
    harness.runScene(sceneWith(&journal, "a"));
    director->pause();
    harness.tap({10, 10});
    EXPECT_EQ(journal.back(), "a touch");
}

TEST_F(DirectorTest, StoppedLoopRunsNothingAndRestartsWithAZeroDelta) {
    harness.runScene(Scene::create());
    double before = harness.time();
    director->stopAnimation();
    harness.advance(1.0);
    EXPECT_EQ(harness.time(), before);
    director->startAnimation();
    director->tick(3.0);
    EXPECT_EQ(harness.time(), before);
    harness.advanceFrames(1);
    EXPECT_NEAR(harness.time(), before + TestHarness::kFrame, 1e-9);
}

TEST_F(DirectorTest, WorkPostedFromAnotherThreadRunsOnTheGameThreadAtTheNextTick) {
    harness.runScene(Scene::create());
    MainThreadQueue& queue = director->getMainThreadQueue();
    const std::thread::id gameThread = std::this_thread::get_id();
    std::vector<std::string> ran;
    std::thread host([&] {
        for (const char* name : {"first", "second"}) {
            queue.post([&ran, &gameThread, name] {
                ran.push_back(std::this_thread::get_id() == gameThread ? name : "off thread");
            });
        }
    });
    host.join();
    EXPECT_TRUE(ran.empty());

    // Also while paused; work posted by work waits for the tick after
    director->pause();
    queue.post([&] { queue.post([&] { ran.push_back("posted by work"); }); });
    harness.advanceFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    director->resume();

    // Not while the loop is stopped: it waits for the loop to run again
    director->stopAnimation();
    director->tick(TestHarness::kFrame);
    EXPECT_EQ(ran.size(), 2u);
    director->startAnimation();
    harness.advanceFrames(1);
    EXPECT_EQ(ran.back(), "posted by work");

    // A reset drops what still waits
    queue.post([&] { ran.push_back("after reset"); });
    director->reset();
    director->tick(TestHarness::kFrame);
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(DirectorTest, SettingsAreWrittenWhenTheAppGoesToTheBackground) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setIntegerForKey("stars", 7);
    director->enterBackground();
    // What a fresh start reads: only what reached the file
    settings->reset();
    EXPECT_EQ(settings->getIntegerForKey("stars", -1), 7);
}

TEST_F(DirectorTest, WinSizeIsTheFrameUntilADesignResolutionIsSet) {
    GLView* view = GLView::create({2048, 1536});
    director->setOpenGLView(view);
    EXPECT_EQ(director->getWinSize(), Size(2048, 1536));
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    EXPECT_EQ(director->getWinSize(), Size(1024, 768));
    EXPECT_EQ(director->getWinSizeInPixels(), Size(2048, 1536));
}

struct WindowCase {
    Size frame, design;
    Vec2 pixel, expected;
};

TEST(GLViewTest, WindowPixelsBecomeDesignUnitsWithExactFit) {
    // The harness drains the autorelease pool the views go to
    TestHarness harness;
    const WindowCase cases[] = {
        {{1024, 768}, {1024, 768}, {0, 0}, {0, 768}},
        {{2048, 1536}, {1024, 768}, {2048, 1536}, {1024, 0}},
        {{1600, 900}, {1024, 768}, {800, 450}, {512, 384}},
        {{1600, 900}, {1024, 768}, {160, 90}, {102.4f, 691.2f}},
        {{768, 1024}, {768, 1024}, {100, 24}, {100, 1000}},
        {{900, 1600}, {768, 1024}, {450, 400}, {384, 768}},
    };
    for (const WindowCase& c : cases) {
        RefPtr<GLView> view = GLView::create(c.frame);
        view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ExactFit);
        Vec2 p = view->windowToDesign(c.pixel);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.frame.width << "x" << c.frame.height;
        Vec2 back = view->designToWindow(p);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
    }
}

}  // namespace
