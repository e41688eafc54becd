/*
 * Puts hatchling skeleton nodes on the stage of a test harness and checks what a game would see:
 * poses over time, the draw list, bounding boxes, sharing of loaded data and the answer to unknown
 * names. Time moves when a test calls harness_.advance, after which it reads bones, boxes or the
 * draw list back. The skeleton data cache is a singleton that outlives a single test, so the
 * fixture clears it before and after. Figures such as the body bone's resting height of 40 come
 * from the hatchling file.
 */
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/testing/TestHarness.h"
#include "tests/fixtures/engine/LogCapture.h"

namespace engine {
namespace {

class SkeletonNodeTest : public ::testing::Test {
protected:
    // The harness is built first because its search paths must be in place before a file is asked
    // for by its bare name. Clearing the cache makes size() count just what the test itself loads.
    SkeletonNodeTest() : harness_(options()) {
        SkeletonDataCache::getInstance()->clear();
        scene_ = Scene::create();
        harness_.runScene(scene_);
    }
    ~SkeletonNodeTest() override { SkeletonDataCache::getInstance()->clear(); }

    // Static because it runs in the initializer list, before the fixture is complete.
    static TestHarness::Options options() {
        TestHarness::Options o;
        o.searchPaths = {ABC_SOURCE_DIR "/tests/fixtures/skeleton"};
        return o;
    }
    // On stage at (512, 300)
    SkeletonNode* addHatchling(float scale = 1) {
        SkeletonNode* node =
            SkeletonNode::createWithJsonFile("hatchling.json", "hatchling.atlas", scale);
        node->setPosition(512, 300);
        scene_->addChild(node);
        return node;
    }

    TestHarness harness_;
    Scene* scene_ = nullptr;
};

void expectRectNear(const Rect& actual, const Rect& expected, float tolerance) {
    EXPECT_NEAR(actual.getMinX(), expected.getMinX(), tolerance);
    EXPECT_NEAR(actual.getMinY(), expected.getMinY(), tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

TEST_F(SkeletonNodeTest, AnimatesWhileOnStageAndStandsStillWhileThePauseLasts) {
    // Not added to the scene, so retain() keeps it from going with the autorelease pool; release()
    // at the end balances it.
    SkeletonNode* offstage = SkeletonNode::createWithJsonFile("hatchling.json", "hatchling.atlas");
    offstage->retain();
    offstage->setAnimation(0, "hop", false);
    SkeletonNode* node = addHatchling();
    node->setAnimation(0, "hop", false);
    // A reference into the live pose: later reads of body.y see the new frame without another
    // lookup.
    const Bone& body = *node->findBone("body");

    harness_.advance(0.1);
    EXPECT_GT(body.y, 40);
    EXPECT_FLOAT_EQ(offstage->findBone("body")->y, 40);

    Director::getInstance()->pause();
    const float paused = body.y;
    harness_.advance(0.2);
    EXPECT_FLOAT_EQ(body.y, paused);
    Director::getInstance()->resume();
    // The hop does not loop, so after 1.1 seconds of running time it is over and the body is back
    // at its setup height.
    harness_.advance(1);
    EXPECT_FLOAT_EQ(body.y, 40);
    offstage->release();
}

TEST_F(SkeletonNodeTest, DrawsEveryAttachmentInDrawOrderTintedByTheNode) {
    SkeletonNode* node = addHatchling();
    node->setColor({255, 128, 0});
    node->setOpacity(128);
    node->findSlot("beak")->color.a = 0.5f;
    node->findSlot("eye")->color = {0, 0, 1, 1};

    const DrawList& list = harness_.drawList();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture->getName().find("hatchling.png") != std::string::npos,
              true);
    // Body, wing, eye and beak: two triangles each
    ASSERT_EQ(list.indices().size(), 24u);
    ASSERT_EQ(list.vertices().size(), 16u);
    auto colorOf = [&](size_t vertex) { return list.vertices()[vertex].color; };
    // Four vertices per attachment, so 0, 8 and 12 begin the body, the eye and the beak. Slot and
    // node colours multiply per channel: the eye's pure blue times the node's blue of 0 gives
    // black at alpha 128, and the beak's 0.5 times 128 gives 64.
    EXPECT_EQ(colorOf(0), (Color4B{255, 128, 0, 128}));
    EXPECT_EQ(colorOf(8), (Color4B{0, 0, 0, 128}));
    EXPECT_EQ(colorOf(12), (Color4B{255, 128, 0, 64}));
    // The body's bottom-left corner (its second) sits at the node's position plus its setup
    // offset
    EXPECT_FLOAT_EQ(list.vertices()[1].x, 512 - 40);
    EXPECT_FLOAT_EQ(list.vertices()[1].y, 300 + 0);

    // A slot made invisible by the game is not drawn at all
    node->findSlot("eye")->color.a = 0;
    EXPECT_EQ(harness_.drawList().indices().size(), 18u);
}

TEST_F(SkeletonNodeTest, TheBoundingBoxFollowsThePoseInTheParentsSpace) {
    SkeletonNode* node = addHatchling(0.5f);
    node->setScale(2);
    node->setPosition(100, 200);
    // At scale 0.5 drawn twice as large: the file's own setup box, moved to the node
    const Rect setup = node->getSkeleton().getData().setupBounds;
    // The setup bounds already include the load scale, so just the node's own scale of 2 and its
    // position are applied here.
    expectRectNear(node->getBoundingBox(),
                   Rect(100 + setup.getMinX() * 2, 200 + setup.getMinY() * 2, setup.size.width * 2,
                        setup.size.height * 2),
                   0.05f);
    // The same box in plain numbers, so that a wrong setupBounds cannot hide on both sides of the
    // comparison above.
    expectRectNear(node->getBoundingBox(), Rect(60, 200, 92, 80), 0.05f);

    node->setAnimation(0, "hop", false);
    harness_.advance(0.3);
    // The body bone (at 40) lifted by 30 and stretched to 0.9 x 1.1: its picture's bottom edge
    // is 44 below it
    Rect lifted = node->getBoundingBox();
    // The body reaches 40 below its bone in the setup pose, hence 44 when stretched by 1.1: 200 +
    // 40 + 30 - 44 = 226.
    EXPECT_NEAR(lifted.getMinY(), 200 + 40 + 30 - 44, 0.05f);
    EXPECT_LT(lifted.size.width, 92);
}

TEST_F(SkeletonNodeTest, DataAndItsPicturesGoWithTheLastSkeletonThatUsesThem) {
    SkeletonNode* a = addHatchling();
    SkeletonNode* b = addHatchling();
    const Texture* page = a->getSkeleton().getData().atlas->getPages()[0].texture.get();
    AutoreleasePool::current().drain();
    // Counted after a drain, so that references still waiting in the pool are left out. The number
    // must not change while one of the two nodes remains.
    const uint32_t pageHolders = page->getReferenceCount();
    a->removeFromParent();
    AutoreleasePool::current().drain();
    EXPECT_EQ(SkeletonDataCache::getInstance()->size(), 1u);
    EXPECT_EQ(page->getReferenceCount(), pageHolders);

    b->removeFromParent();
    AutoreleasePool::current().drain();
    EXPECT_EQ(SkeletonDataCache::getInstance()->size(), 0u);
    // Only the texture cache holds the page picture now
    EXPECT_EQ(page->getReferenceCount(), 1u);
}

TEST_F(SkeletonNodeTest, NodesOfOneSkeletonShareItsDataButNotTheirPoses) {
    SkeletonNode* a = addHatchling();
    SkeletonNode* b = addHatchling();
    // The load scale is part of what identifies the data: the two nodes at scale 1 share one entry
    // and this one gets its own, hence the cache size of 2 below.
    SkeletonNode* bigger = addHatchling(2);
    EXPECT_EQ(a->getSkeleton().getDataPointer(), b->getSkeleton().getDataPointer());
    EXPECT_NE(a->getSkeleton().getDataPointer(), bigger->getSkeleton().getDataPointer());
    // One atlas, and so one set of page pictures, for every scale
    EXPECT_EQ(a->getSkeleton().getData().atlas, bigger->getSkeleton().getData().atlas);
    EXPECT_EQ(SkeletonDataCache::getInstance()->size(), 2u);

    a->setAnimation(0, "hop", true);
    b->setAnimation(0, "flap", true);
    harness_.advance(0.25);
    EXPECT_GT(a->findBone("body")->y, 40);
    EXPECT_FLOAT_EQ(a->findBone("wing")->rotation, 0);
    EXPECT_FLOAT_EQ(b->findBone("body")->y, 40);
    EXPECT_NEAR(b->findBone("wing")->rotation, 40, 1);
    a->findSlot("beak")->color.a = 0;
    EXPECT_FLOAT_EQ(b->findSlot("beak")->color.a, 1);
}

TEST_F(SkeletonNodeTest, UnknownNamesLogOneLineAndAMissingFileGivesAnEmptyNode) {
    fixtures::LogCapture log;
    SkeletonNode* node = addHatchling();
    EXPECT_EQ(node->findSlot("tail"), nullptr);
    EXPECT_EQ(node->setAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(log.countContaining("has no slot tail"), 1u);
    EXPECT_EQ(log.countContaining("has no animation dance"), 1u);

    SkeletonNode* empty = SkeletonNode::createWithJsonFile("nothing.json", "nothing.atlas");
    scene_->addChild(empty);
    empty->setPosition(30, 40);
    EXPECT_EQ(log.countContaining("missing file nothing.json"), 1u);
    EXPECT_EQ(log.countContaining("missing file nothing.atlas"), 1u);
    // Without a skeleton to measure, the box is a point at the node's position.
    EXPECT_EQ(empty->getBoundingBox(), Rect(30, 40, 0, 0));
    harness_.advance(0.1);
    EXPECT_EQ(harness_.drawList().indices().size(), 24u);
}

}  // namespace
}  // namespace engine
