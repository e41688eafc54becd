/*
 * Checks how an animation swaps a sprite's pictures as time passes. The fixture registers pictures
 * held in memory, puts a sprite into a running scene and lets the harness step that scene by whole
 * frames. Tests run an animation on the sprite as an action, then compare what it shows with frame
 * numbers worked out by hand.
 */
#include "engine/scene/Animate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Repeat.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "tests/fixtures/engine/MemoryTexture.h"

namespace engine {
namespace {

// 0.3 s is 18 frames of 1/60 s
constexpr int kFramesPerPicture = 18;

class AnimateTest : public ::testing::Test {
protected:
    // Pictures are registered before the sprite asks for one by name. It starts on loading_01.png,
    // which loadingAnimation() leaves out, so the first swap and a return to the original both
    // count as changes.
    AnimateTest() {
        addMemoryTexture("loading_01.png", 40, 40);
        addMemoryTexture("loading_02.png", 40, 40);
        addMemoryTexture("loading_03.png", 60, 30);
        addMemoryTexture("loading_04.png", 40, 40);
        Scene* scene = Scene::create();
        sprite = Sprite::create("loading_01.png");
        scene->addChild(sprite);
        harness.runScene(scene);
    }

    Animation* loadingAnimation() {
        Animation* animation = Animation::create();
        for (const char* frame : {"loading_02.png", "loading_03.png", "loading_04.png"})
            animation->addSpriteFrameWithFile(frame);
        animation->setDelayPerUnit(0.3f);
        return animation;
    }

    std::string shown() const { return sprite->getTexture()->getName(); }

    // Steps frames, noting each change of picture with the frame it happened in
    std::vector<std::pair<int, std::string>> changesOver(int frames) {
        std::vector<std::pair<int, std::string>> changes;
        std::string last = shown();
        for (int i = 1; i <= frames; ++i) {
            harness.advanceFrames(1);
            // The assignment inside the call also moves the comparison on, so a picture that stays
            // is noted once. Frames count from 1 at each call of changesOver.
            if (shown() != last) changes.emplace_back(i, last = shown());
        }
        return changes;
    }

    TestHarness harness;
    Sprite* sprite = nullptr;
};

using Changes = std::vector<std::pair<int, std::string>>;

TEST_F(AnimateTest, EachPictureShowsFromItsExactFrameTime) {
    Animation* animation = loadingAnimation();
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.9f);
    sprite->runAction(Animate::create(animation));

    const int k = kFramesPerPicture;
    // One step brings the first picture; the others follow at frames 18 and 36. The run ends at
    // 54, and watching on to 72 shows that nothing changes afterwards.
    EXPECT_EQ(changesOver(4 * k),
              (Changes{{1, "loading_02.png"}, {k, "loading_03.png"}, {2 * k, "loading_04.png"}}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), "loading_04.png") << "the last picture stays";
}

TEST_F(AnimateTest, TheSpriteTakesEachPicturesSize) {
    sprite->runAction(Animate::create(loadingAnimation()));
    harness.advanceFrames(kFramesPerPicture);
    EXPECT_EQ(shown(), "loading_03.png");
    EXPECT_EQ(sprite->getContentSize(), Size(60, 30));
}

TEST_F(AnimateTest, LoopsRunTheFramesAgainAndTheOriginalCanBeRestored) {
    struct Case {
        bool restore;
        std::string atEnd;
    } cases[] = {{false, "loading_04.png"}, {true, "loading_01.png"}};
    const int k = kFramesPerPicture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restore);
        // The first case leaves loading_04.png showing, and the second must start from
        // loading_01.png to have it as the original to return to.
        sprite->setTexture("loading_01.png");
        Animation* animation = loadingAnimation();
        animation->setLoops(2);
        animation->setRestoreOriginalFrame(c.restore);
        Animate* animate = Animate::create(animation);
        EXPECT_FLOAT_EQ(animate->getDuration(), 1.8f);
        sprite->runAction(animate);

        // The second turn starts at frame 54 straight from the last picture, even when the
        // original is to be restored. That return comes once, at frame 108, when both turns are
        // over.
        Changes expected = {{1, "loading_02.png"},     {k, "loading_03.png"},
                            {2 * k, "loading_04.png"}, {3 * k, "loading_02.png"},
                            {4 * k, "loading_03.png"}, {5 * k, "loading_04.png"}};
        if (c.restore) expected.emplace_back(6 * k, "loading_01.png");
        EXPECT_EQ(changesOver(7 * k), expected);
        EXPECT_EQ(shown(), c.atEnd);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(AnimateTest, StoppingPutsTheOriginalBackWhenAsked) {
    Animation* animation = loadingAnimation();
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    // Frame 21 lies inside the second picture's span, 18 to 35, so the stop interrupts it midway.
    harness.advanceFrames(kFramesPerPicture + 3);
    EXPECT_EQ(shown(), "loading_03.png");
    // No frame is stepped after this, so stopping must itself bring back the picture and its size.
    sprite->stopAllActions();
    EXPECT_EQ(shown(), "loading_01.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
}

TEST_F(AnimateTest, RepeatedForeverItKeepsItsPhaseForAnHour) {
    // A quarter of a second is exact in a float, so the phase can be checked to the frame
    Animation* animation = loadingAnimation();
    animation->setDelayPerUnit(0.25f);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    // An hour is 216000 frames, a whole number of turns: the first picture has just begun
    const int hour = 216000, perPicture = 15;
    // A turn is 3 × 15 = 45 frames, so the hour holds 4800 of them. A drift of one frame either
    // way fails one of the next two checks.
    harness.advanceFrames(hour - 1);
    EXPECT_EQ(shown(), "loading_04.png");
    harness.advanceFrames(1);
    EXPECT_EQ(shown(), "loading_02.png");
    EXPECT_EQ(changesOver(perPicture), (Changes{{perPicture, "loading_03.png"}}));
}

TEST_F(AnimateTest, ReverseShowsTheFramesInTheOppositeOrder) {
    sprite->runAction(Animate::create(loadingAnimation())->reverse());
    const int k = kFramesPerPicture;
    EXPECT_EQ(changesOver(3 * k),
              (Changes{{1, "loading_04.png"}, {k, "loading_03.png"}, {2 * k, "loading_02.png"}}));
}

TEST_F(AnimateTest, AMissingFrameShowsAPlaceholderAndLogsOnce) {
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile("loading_02.png");
    animation->addSpriteFrameWithFile("no-such-frame.png");
    animation->setDelayPerUnit(0.3f);
    ASSERT_EQ(animation->getFrames().size(), 2u);
    sprite->runAction(Animate::create(animation));
    // 36 frames run through both pictures, so the missing one comes last and stays.
    harness.advanceFrames(2 * kFramesPerPicture);
    EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
    EXPECT_EQ(harness.countLog("TextureCache: missing picture no-such-frame.png"), 1u);
}

TEST_F(AnimateTest, ATargetThatIsNoSpriteIsLoggedAndLeftAlone) {
    Node* node = Node::create();
    // The sprite's parent is the running scene, which gets the node's action stepped.
    sprite->getParent()->addChild(node);
    node->runAction(Animate::create(loadingAnimation()));
    harness.advance(1);
    EXPECT_EQ(harness.countLog("Animate: the target is not a sprite"), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine
