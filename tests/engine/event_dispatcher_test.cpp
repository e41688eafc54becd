#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

struct EventTest : ::testing::Test {
    // The journal and the point below come before the harness, so they are destroyed after it: a
    // listener called during its teardown still has somewhere to write.
    std::vector<std::string> order;
    Vec2 cancelledAt;
    TestHarness harness;
    Scene* scene = nullptr;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();

    void SetUp() override {
        scene = Scene::create();
        harness.runScene(scene);
    }

    // Claim is what the listener answers to the began call, and swallow keeps a claimed touch from
    // the listeners below. With the defaults a touch is claimed but still passed on.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim = true,
                                       bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            order.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { order.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { order.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch* t, Event*) {
            order.push_back(name + " cancelled");
            // The touch's own location shows which point the cancel reports.
            cancelledAt = t->getLocation();
        };
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    Layer* layer(Node* parent, int z = 0) {
        Layer* l = Layer::create();
        parent->addChild(l, z);
        return l;
    }
};

TEST_F(EventTest, ChildLayerHearsBeforeItsParent) {
    Layer* parent = layer(scene);
    Layer* child = layer(parent);
    listen(parent, "parent");
    listen(child, "child");
    // Neither listener swallows, so both claim the touch and both hear its end, again child first.
    harness.tap({10, 10});
    std::vector<std::string> expected = {"child began", "parent began", "child ended",
                                         "parent ended"};
    EXPECT_EQ(order, expected);
}

TEST_F(EventTest, SwallowingClaimStopsLowerListeners) {
    Layer* bottom = layer(scene, 0);
    Layer* top = layer(scene, 1);
    listen(bottom, "bottom");
    listen(top, "top", true, true);
    // One step gives one move. The bottom layer is shut out of the whole touch, not just its
    // beginning.
    harness.drag({10, 10}, {20, 20}, 1);
    std::vector<std::string> expected = {"top began", "top moved", "top ended"};
    EXPECT_EQ(order, expected);
}

TEST_F(EventTest, UnclaimedTouchGetsNoMovesOrEnd) {
    listen(layer(scene), "a", false);
    harness.drag({10, 10}, {20, 20}, 2);
    EXPECT_EQ(order, std::vector<std::string>{"a began"});
}

TEST_F(EventTest, GlobalZBeatsLocalZ) {
    Layer* high = layer(scene, 10);
    Layer* raised = layer(scene, -5);
    // Local z alone would put this layer below the other, at -5 against 10.
    raised->setGlobalZOrder(1);
    listen(high, "high");
    listen(raised, "raised");
    harness.tap({1, 1});
    EXPECT_EQ(order.front(), "raised began");
}

// Negative priorities come before the scene graph and positive ones after it. The listener for 5
// is added first, so the order of adding can't explain the result. None of the three claims, so
// the journal holds beginnings only.
TEST_F(EventTest, FixedPrioritiesFrameTheSceneGraph) {
    auto fixed = [this](int priority, const std::string& name) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            order.push_back(name);
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(l, priority);
    };
    fixed(5, "after");
    fixed(-1, "first");
    listen(layer(scene), "graph", false);
    harness.tap({1, 1});
    EXPECT_EQ(order, (std::vector<std::string>{"first", "graph began", "after"}));
}

TEST_F(EventTest, OneTouchAtATime) {
    listen(layer(scene), "a");
    // The view is fed directly so that two fingers with their own ids overlap. The second one is
    // ignored whole: its lift must not end the first one's touch.
    Director::getInstance()->getOpenGLView()->handleTouchBegan(1, {10, 10});
    Director::getInstance()->getOpenGLView()->handleTouchBegan(2, {50, 50});
    Director::getInstance()->getOpenGLView()->handleTouchEnded(2, {50, 50});
    Director::getInstance()->getOpenGLView()->handleTouchEnded(1, {10, 10});
    EXPECT_EQ(order, (std::vector<std::string>{"a began", "a ended"}));
}

// A trip to the background or a scene change ends the touch: whoever holds it is told, at the
// last point the finger reached, and the finger's later moves and lift reach nobody
TEST_F(EventTest, AStoppedLoopOrASceneChangeCancelsTheHeldTouch) {
    for (bool background : {true, false}) {
        SCOPED_TRACE(background ? "background" : "scene change");
        order.clear();
        Scene* current = Scene::create();
        harness.runScene(current);
        listen(layer(current), "holder");
        // Added second at the same z, this layer hears the touch first despite its name. It
        // doesn't claim, so it gets neither the move nor the cancel.
        listen(layer(current), "lower", false);
        harness.touchDown({10, 10});
        harness.touchMove({30, 40});
        if (background) {
            // Cancels at once, as no frame runs while the loop is stopped. The scene change below
            // needs one frame to take effect.
            Director::getInstance()->stopAnimation();
        } else {
            Director::getInstance()->replaceScene(Scene::create());
            harness.advanceFrames(1);
        }
        // The finger is still down here; the touch has ended without waiting for its lift.
        EXPECT_FALSE(dispatcher->hasActiveTouch());
        harness.touchMove({50, 50});
        harness.touchUp({50, 50});
        // Comes after the late move and lift, so in the background round they arrive while the
        // loop is stopped. The next round needs the loop running again for its frame.
        Director::getInstance()->startAnimation();
        EXPECT_EQ(order, (std::vector<std::string>{"lower began", "holder began", "holder moved",
                                                   "holder cancelled"}));
        EXPECT_EQ(cancelledAt, Vec2(30, 40));
    }
}

// The cancelled finger may still report moves and a lift after the next touch began; they belong
// to a touch that is over and must not steer or end the new one
TEST_F(EventTest, ACancelledTouchsLateMovesAndLiftLeaveTheNextTouchAlone) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch* t, Event*) {
        order.push_back(formatString("began %d", t->getId()));
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) {
        order.push_back(formatString("moved %d %.0f", t->getId(), t->getLocation().x));
    };
    l->onTouchEnded = [this](Touch* t, Event*) {
        order.push_back(formatString("ended %d %.0f", t->getId(), t->getLocation().x));
    };
    l->onTouchCancelled = [this](Touch* t, Event*) {
        order.push_back(formatString("cancelled %d", t->getId()));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, layer(scene));
    GLView* view = Director::getInstance()->getOpenGLView();
    view->handleTouchBegan(1, {100, 100});
    dispatcher->cancelActiveTouch();
    view->handleTouchBegan(2, {200, 200});
    view->handleTouchMoved(1, {300, 300});
    view->handleTouchEnded(1, {300, 300});
    EXPECT_TRUE(dispatcher->hasActiveTouch());
    view->handleTouchMoved(2, {250, 200});
    view->handleTouchEnded(2, {260, 200});
    EXPECT_EQ(order, (std::vector<std::string>{"began 1", "cancelled 1", "began 2", "moved 2 250",
                                               "ended 2 260"}));
    EXPECT_FALSE(dispatcher->hasActiveTouch());
}

TEST_F(EventTest, DisabledAndOffStageListenersHearNothing) {
    Layer* a = layer(scene);
    listen(a, "a")->setEnabled(false);
    // The layer has no parent to own it, so the RefPtr keeps it alive through the tap.
    RefPtr<Layer> offStage = Layer::create();
    listen(offStage.get(), "off");
    harness.tap({1, 1});
    EXPECT_TRUE(order.empty());
}

TEST_F(EventTest, ListenersAddedOrRemovedDuringDispatchAreSafe) {
    Layer* a = layer(scene);
    Layer* b = layer(scene);
    auto* l = EventListenerTouchOneByOne::create();
    // The handler changes the listeners while they are being called. The new one must not join the
    // touch in progress, and the removed one hears no end although it claims the touch.
    l->onTouchBegan = [&](Touch*, Event*) {
        listen(a, "late");
        // Removing the layer that is listening, from its own handler
        b->removeFromParent();
        // Runs after the layer is gone from the scene, so the listener and its captures have to
        // last until the handler returns.
        order.push_back("b began");
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { order.push_back("b ended"); };
    dispatcher->addEventListenerWithSceneGraphPriority(l, b);
    harness.tap({1, 1});
    EXPECT_EQ(order, std::vector<std::string>{"b began"});
    order.clear();
    // A new touch finds the changed set: the late listener alone.
    harness.tap({1, 1});
    EXPECT_EQ(order, (std::vector<std::string>{"late began", "late ended"}));
}

TEST_F(EventTest, KeyReleaseReachesKeyboardListeners) {
    Layer* a = layer(scene);
    auto* keys = EventListenerKeyboard::create();
    std::vector<KeyCode> released;
    keys->onKeyReleased = [&](KeyCode key, Event*) { released.push_back(key); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, a);
    // Pausing must not hold back keys.
    Director::getInstance()->pause();
    harness.keyRelease(KeyCode::Back);
    EXPECT_EQ(released, std::vector<KeyCode>{KeyCode::Back});
    // Pins the number itself, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
}

}  // namespace
