#include "game/SoundAction.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

constexpr double kFrame = TestHarness::kFrame;

// Times of the calls of one kind, of the effect with that id or, with 0, of any
std::vector<double> callTimes(const TestHarness& harness, const char* name, unsigned id = 0) {
    std::vector<double> times;
    for (const auto& c : harness.audioCalls())
        if (c.name == name && (id == 0 || c.id == id)) times.push_back(c.time);
    return times;
}

// A sound of 1 s after a wait of 0.5 s in a sequence on a node on stage, then ended one way
TEST(SoundActionTest, PlaysWhenTheSequenceReachesItAndIsCutWhenItEndsOrGoes) {
    enum class End { ByItsTime, ByStopAllActions, ByRemovalOfItsNode };
    struct Case {
        const char* name;
        End end;
        // After the sequence began
        double stoppedAt;
    };
    const Case cases[] = {
        {"its own time", End::ByItsTime, 1.5},
        {"stopAllActions", End::ByStopAllActions, 1.0},
        {"removal of its node", End::ByRemovalOfItsNode, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHarness harness;
        Scene* scene = Scene::create();
        Node* node = Node::create();
        scene->addChild(node);
        harness.runScene(scene);
        // Held here, so its id can be read after the node and its actions are gone
        RefPtr<SoundAction> sound(SoundAction::create("click.mp3", 1.0));
        ASSERT_TRUE(sound);
        const double begin = harness.time();
        node->runAction(Sequence::create(DelayTime::create(0.5f), sound.get(), nullptr));

        // The frame before the wait is over
        harness.advanceFrames(29);
        EXPECT_TRUE(callTimes(harness, "playEffect").empty()) << "played before its time";
        harness.advanceFrames(31);
        if (c.end == End::ByStopAllActions) node->stopAllActions();
        if (c.end == End::ByRemovalOfItsNode) node->removeFromParent();
        harness.advance(1.0);

        const unsigned id = sound->getID();
        EXPECT_NE(id, 0u);
        const std::vector<double> played = callTimes(harness, "playEffect", id);
        EXPECT_EQ(played.size(), 1u);
        if (!played.empty()) {
            EXPECT_NEAR(played[0] - begin, 0.5, 1e-9);
        }
        const std::vector<double> stopped = callTimes(harness, "stopEffect", id);
        EXPECT_EQ(stopped.size(), 1u);
        if (!stopped.empty()) {
            EXPECT_NEAR(stopped[0] - begin, c.stoppedAt, kFrame / 2);
        }
    }
}

}  // namespace
