/*
 * Checks the easing curves first as plain functions of time from 0 to 1, then as actions that bend
 * the progress of an inner action. The function tests compare samples, exact end points and
 * symmetry. The action tests run moves on a live scene frame by frame and expect the same sample
 * values scaled to a distance, an exact landing, and reverses that swap or adjust the curve.
 */
#include "engine/action/Easing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

using Curve = std::function<float(float)>;

struct NamedCurve {
    const char* name;
    Curve curve;
};

// Curves that take an exponent or a period are wrapped in lambdas that fix it, so that all share
// one signature. The list is built on the first call and then reused.
const std::vector<NamedCurve>& allCurves() {
    static const std::vector<NamedCurve> curves = {
        {"in 2", [](float t) { return easing::easeIn(t, 2); }},
        {"in 0.5", [](float t) { return easing::easeIn(t, 0.5f); }},
        {"out 3", [](float t) { return easing::easeOut(t, 3); }},
        {"in-out 2", [](float t) { return easing::easeInOut(t, 2); }},
        {"in-out 3", [](float t) { return easing::easeInOut(t, 3); }},
        {"sine in", easing::sineEaseIn},
        {"sine out", easing::sineEaseOut},
        {"sine in-out", easing::sineEaseInOut},
        {"back in", easing::backEaseIn},
        {"back out", easing::backEaseOut},
        {"back in-out", easing::backEaseInOut},
        {"bounce in", easing::bounceEaseIn},
        {"bounce out", easing::bounceEaseOut},
        {"bounce in-out", easing::bounceEaseInOut},
        {"elastic in 0.3", [](float t) { return easing::elasticEaseIn(t, 0.3f); }},
        {"elastic out 0.3", [](float t) { return easing::elasticEaseOut(t, 0.3f); }},
        {"elastic in-out 0.3", [](float t) { return easing::elasticEaseInOut(t, 0.3f); }},
        {"elastic in-out 0.45", [](float t) { return easing::elasticEaseInOut(t, 0.45f); }},
    };
    return curves;
}

TEST(EasingTest, CurvesMatchHandComputedSamples) {
    struct Sample {
        const char* name;
        Curve curve;
        float time;
        double expected;
    };
    // The period is captured by value because the returned lambda outlives this call.
    auto elasticInOut = [](float period) {
        return [period](float t) { return easing::elasticEaseInOut(t, period); };
    };
    // Several values follow from others. Bounce in at 0.5 is 1 - 0.765625 = 0.234375, from bounce
    // out at the same point. Elastic in-out at 0.4 has u = -0.2, so its swing is 2⁻² = 1/4, halved
    // once for the half curve and once by the sine: -0.0625. Ease out raises to the inverse
    // exponent, so 0.25 with 2 gives 0.5.
    const std::vector<Sample> samples = {
        // 7.5625 t² on the first arc, then arcs topping out at 0.75, 0.9375 and 0.984375
        {"bounce out", easing::bounceEaseOut, 0.2f, 0.3025},
        {"bounce out", easing::bounceEaseOut, 0.5f, 0.765625},
        {"bounce out", easing::bounceEaseOut, 0.8f, 0.94},
        {"bounce out", easing::bounceEaseOut, 0.95f, 0.98453125},
        {"bounce in", easing::bounceEaseIn, 0.5f, 0.234375},
        // u = t - 1: u² (2.70158 u + 1.70158) + 1
        {"back out", easing::backEaseOut, 0.25f, 0.8174096875},
        {"back out", easing::backEaseOut, 0.5f, 1.0876975},
        {"back out", easing::backEaseOut, 0.6f, 1.09935168},
        {"back in", easing::backEaseIn, 0.5f, -0.0876975},
        // Period 0.3: u = 2t - 1, the sine's phase lands on ±1/2 or ±1 at these points
        {"elastic in-out", elasticInOut(0.3f), 0.1f, -0.5 * 0.5 / 256},
        {"elastic in-out", elasticInOut(0.3f), 0.25f, -0.5 * 0.5 / 32},
        {"elastic in-out", elasticInOut(0.3f), 0.4f, -0.5 * 0.5 / 4},
        {"elastic in-out", elasticInOut(0.3f), 0.5f, 0.5},
        {"elastic in-out", elasticInOut(0.3f), 0.6f, 1 + 0.5 * 0.5 / 4},
        {"elastic in-out", elasticInOut(0.3f), 0.75f, 1 + 0.5 * 0.5 / 32},
        // Period 0.45: 0.5 · 2⁻⁵ · sin(0.6125 · 2π / 0.45)
        {"elastic in-out", elasticInOut(0.45f), 0.25f, 0.011969444},
        {"elastic in-out", elasticInOut(0.45f), 0.4f, -0.117461578},
        {"sine out", easing::sineEaseOut, 0.5f, 0.70710678},
        {"sine in-out", easing::sineEaseInOut, 0.25f, 0.14644661},
        {"in", [](float t) { return easing::easeIn(t, 2); }, 0.5f, 0.25},
        {"out", [](float t) { return easing::easeOut(t, 2); }, 0.25f, 0.5},
        {"in-out", [](float t) { return easing::easeInOut(t, 3); }, 0.75f, 0.9375},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(s.time));
        // The curves work in floats, so inner points are compared with a tolerance; the end points
        // have their own exact test.
        EXPECT_NEAR(s.curve(s.time), s.expected, 1e-6);
    }
}

// Exact equality matters because an eased action has to land on its target, not near it. The
// elastic in-out formula with period 0.3 gives -0.5 · 0.5 / 1024 at time 0, so the formula alone
// would fail here.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (const NamedCurve& c : allCurves()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.curve(0), 0.0f);
        EXPECT_EQ(c.curve(1), 1.0f);
    }
}

TEST(EasingTest, OutCurvesMirrorInCurvesAndInOutCurvesAreSymmetric) {
    struct Mirror {
        const char* name;
        Curve in, out;
    };
    // The power curves are left out since they don't mirror: out with 2 at 0.25 is 0.5, while 1 -
    // in(0.75) is 0.4375.
    const std::vector<Mirror> mirrors = {
        {"sine", easing::sineEaseIn, easing::sineEaseOut},
        {"back", easing::backEaseIn, easing::backEaseOut},
        {"bounce", easing::bounceEaseIn, easing::bounceEaseOut},
        {"elastic", [](float t) { return easing::elasticEaseIn(t, 0.3f); },
         [](float t) { return easing::elasticEaseOut(t, 0.3f); }},
    };
    const std::vector<NamedCurve> inOut = {
        {"sine", easing::sineEaseInOut},
        {"back", easing::backEaseInOut},
        {"bounce", easing::bounceEaseInOut},
        {"elastic", [](float t) { return easing::elasticEaseInOut(t, 0.3f); }},
        {"cubic", [](float t) { return easing::easeInOut(t, 3); }},
    };
    // Runs from 0.05 to 0.95. At the middle, i = 10, the in-out check compares a curve with itself
    // and so forces it through 0.5.
    for (int i = 1; i < 20; ++i) {
        float t = i / 20.0f;
        for (const Mirror& m : mirrors) {
            SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(t));
            EXPECT_NEAR(m.out(t), 1 - m.in(1 - t), 1e-6);
        }
        for (const NamedCurve& c : inOut) {
            SCOPED_TRACE(std::string(c.name) + " in-out at " + std::to_string(t));
            EXPECT_NEAR(c.curve(1 - t), 1 - c.curve(t), 1e-6);
        }
    }
}

class EasedActionTest : public ::testing::Test {
protected:
    // A scene must be running before a test adds nodes, since addNode hangs them on it. The
    // harness is a member, so it is ready by the time this body runs.
    EasedActionTest() { harness.runScene(Scene::create()); }

    Node* addNode() {
        Node* node = Node::create();
        harness.runningScene()->addChild(node);
        return node;
    }

    TestHarness harness;
};

TEST_F(EasedActionTest, EasedActionsFollowTheirCurveAndLandExactly) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> ease;
        // Frames into a one-second move by 100, and the eased progress there
        int frames;
        // May lie below 0 or above 1, as the back and elastic curves overshoot.
        double eased;
    };
    // Sixty frames make the second, so 36 frames are time 0.6 and the eased values are those of
    // the samples above. Back out then puts the node at 20 + 109.935 = 129.935, past its target of
    // 120.
    const std::vector<Case> cases = {
        {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 30, 0.765625},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }, 36, 1.09935168},
        {"elastic in-out", [](ActionInterval* a) { return EaseElasticInOut::create(a); }, 24,
         -0.0625},
        {"elastic in-out 0.45",
         [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.45f); }, 15, 0.011969444},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, 30, 0.70710678},
        {"quadratic in", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 30, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setPosition(20, 30);
        node->runAction(c.ease(MoveBy::create(1, {100, 0})));
        harness.advanceFrames(c.frames);
        // The tolerance is wider than for the bare curves because the progress is multiplied by
        // 100.
        EXPECT_NEAR(node->getPositionX(), 20 + 100 * c.eased, 1e-3);
        harness.advanceFrames(60 - c.frames);
        // The remaining frames complete the second exactly: the action must be gone by then, with
        // no extra frame, and the position must match without a tolerance.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPosition(), Vec2(120, 30));
    }

    // A piece growing with bounce-out is exactly full size at the end
    Node* piece = addNode();
    piece->setScale(0);
    piece->runAction(EaseBounceOut::create(ScaleTo::create(0.25f, 1)));
    harness.advance(0.25);
    EXPECT_EQ(piece->getScale(), 1.0f);
}

TEST_F(EasedActionTest, EaseClonesAndReversesWithItsCurveAndParameter) {
    auto* elastic = EaseElasticInOut::create(MoveBy::create(1, {1, 0}));
    EXPECT_FLOAT_EQ(elastic->getParameter(), 0.3f);
    EXPECT_FLOAT_EQ(elastic->clone()->getParameter(), 0.3f);

    // The reverse has to change the curve as well as the inner action: played backwards, bounce
    // out is bounce in. The casts check both types.
    auto* bounceBack =
        dynamic_cast<EaseBounceIn*>(EaseBounceOut::create(MoveBy::create(1, {1, 0}))->reverse());
    ASSERT_NE(bounceBack, nullptr);
    auto* reversedMove = dynamic_cast<MoveBy*>(bounceBack->getInnerAction());
    ASSERT_NE(reversedMove, nullptr);

    // A power ease keeps its type when reversed and inverts its exponent instead, 2 becoming 1/2.
    auto* slower = dynamic_cast<EaseIn*>(EaseIn::create(MoveBy::create(1, {1, 0}), 2)->reverse());
    ASSERT_NE(slower, nullptr);
    EXPECT_FLOAT_EQ(slower->getParameter(), 0.5f);

    // Unlike an exponent, the period carries over unchanged. A value other than the default shows
    // that it was really passed on.
    auto* elasticIn = dynamic_cast<EaseElasticIn*>(
        EaseElasticOut::create(MoveBy::create(1, {1, 0}), 0.45f)->reverse());
    ASSERT_NE(elasticIn, nullptr);
    EXPECT_FLOAT_EQ(elasticIn->getParameter(), 0.45f);

    // A move to a fixed point has no reverse, and the ease passes that null on instead of wrapping
    // it. Callers must check before running the result.
    EXPECT_EQ(EaseBackOut::create(MoveTo::create(1, {0, 0}))->reverse(), nullptr);

    // Reversed, a move goes back where it came from
    Node* node = addNode();
    // The node goes to 40 in the first half second and back in the second. The return must end at
    // exactly 0, so no rounding may be left over from the two moves.
    node->runAction(
        Sequence::create(EaseBounceOut::create(MoveBy::create(0.5f, {40, 0})),
                         EaseBounceOut::create(MoveBy::create(0.5f, {40, 0}))->reverse(), nullptr));
    harness.advance(1);
    EXPECT_EQ(node->getPositionX(), 0);
}

}  // namespace
