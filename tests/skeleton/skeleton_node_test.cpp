#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ShownPixels.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/testing/TestHarness.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/TempDir.h"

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

// A skeleton of one bone and one slot, over an atlas of one page and one region, written into a
// folder searched before the fixtures; each case spoils one part
TEST_F(SkeletonNodeTest, WhyNothingShowsNamesTheSkeletonsThatWouldDrawNoPicture) {
    const std::string goodBones = R"([{"name": "root"}, {"name": "b", "parent": "root"}])";
    const std::string goodSlots = R"([{"name": "s", "bone": "b", "attachment": "r"}])";
    const auto skeleton = [](const std::string& bones, const std::string& slots) {
        return R"({"bones": )" + bones + R"(, "slots": )" + slots +
               R"(, "skins": [{"name": "default", "attachments": {"s": {"r": {"width": 16, "height": 16}}}}]})";
    };
    const std::string page = "case.png\nsize: 64,64\n";
    const std::string region = "r\n  xy: 0, 0\n  size: 16, 16\n";
    const std::string picture =
        FileUtils::readFile(ABC_SOURCE_DIR "/tests/fixtures/skeleton/hatchling.png").value();
    const char* const unread = "the file could not be read";
    const char* const noSlot = "no slot shows a region or mesh";
    const char* const noPicture = "none of its pictures decoded";
    struct Case {
        const char* name;
        std::optional<std::string> json, atlas, png;
        // Null: a picture shows
        const char* why;
    } cases[] = {
        {"whole", skeleton(goodBones, goodSlots), page + region, picture, nullptr},
        {"no skeleton file", std::nullopt, page + region, picture, unread},
        {"a bone cycle",
         skeleton(
             R"([{"name": "root"}, {"name": "b", "parent": "c"}, {"name": "c", "parent": "b"}])",
             goodSlots),
         page + region, picture, noSlot},
        {"a bone before its parent",
         skeleton(
             R"([{"name": "root"}, {"name": "b", "parent": "p"}, {"name": "p", "parent": "root"}])",
             goodSlots),
         page + region, picture, noSlot},
        {"no slots", skeleton(goodBones, "[]"), page + region, picture, noSlot},
        {"a slot showing nothing in the setup pose",
         skeleton(goodBones, R"([{"name": "s", "bone": "b"}])"), page + region, picture, noSlot},
        {"an empty atlas", skeleton(goodBones, goodSlots), "", picture, noSlot},
        {"an atlas without regions", skeleton(goodBones, goodSlots), page, picture, noSlot},
        {"no atlas", skeleton(goodBones, goodSlots), std::nullopt, picture, noSlot},
        {"a page that does not decode", skeleton(goodBones, goodSlots), page + region,
         picture.substr(0, 40), noPicture},
        {"a missing page", skeleton(goodBones, goodSlots), page + region, std::nullopt, noPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempDir dir;
        FileUtils::getInstance()->setSearchPaths(
            {dir.path(), ABC_SOURCE_DIR "/tests/fixtures/skeleton"});
        if (c.json) dir.write("case.json", *c.json);
        if (c.atlas) dir.write("case.atlas", *c.atlas);
        if (c.png) dir.write("case.png", *c.png);
        SkeletonDataCache::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
        SkeletonNode* node = SkeletonNode::createWithJsonFile("case.json", "case.atlas");
        EXPECT_STREQ(node->whyNothingShows(), c.why);
    }
    FileUtils::getInstance()->setSearchPaths(options().searchPaths);
}

// Searched first, an empty skeleton and atlas give way to the good ones after them, named once
// however often the data goes and comes back
TEST_F(SkeletonNodeTest, AGoodFileReadInPlaceOfABrokenOverrideIsNamedOnce) {
    fixtures::TempDir overrides;
    const std::string json = overrides.write("hatchling.json", "");
    const std::string atlas = overrides.write("hatchling.atlas", "");
    FileUtils::getInstance()->setSearchPaths(
        {overrides.path(), ABC_SOURCE_DIR "/tests/fixtures/skeleton"});
    fixtures::LogCapture log;
    for (int scene = 0; scene < 3; ++scene) {
        SkeletonNode* node = addHatchling();
        EXPECT_EQ(node->whyNothingShows(), nullptr);
        node->removeFromParent();
        harness_.advanceFrames(1);
    }
    EXPECT_EQ(log.countContaining(json + " cannot be used"), 1u);
    EXPECT_EQ(log.countContaining(atlas + " cannot be used"), 1u);
    EXPECT_EQ(log.lines().size(), 2u);
    FileUtils::getInstance()->setSearchPaths(options().searchPaths);
}

TEST_F(SkeletonNodeTest, AHiddenSkeletonAnimatesButDrawsNothingAndTakesTheNodesBox) {
    SkeletonNode* node = addHatchling();
    node->setContentSize({40, 50});
    node->setSkeletonHidden(true);
    node->setAnimation(0, "hop", false);
    harness_.advance(0.1);
    EXPECT_GT(node->findBone("body")->y, 40);
    EXPECT_TRUE(harness_.drawList().indices().empty());
    EXPECT_EQ(node->getBoundingBox(), Rect(512, 300, 40, 50));

    node->setSkeletonHidden(false);
    harness_.advance(0.1);
    EXPECT_EQ(harness_.drawList().indices().size(), 24u);
}

// The hatchling's body is a ball on an 80 unit square from (472, 300) to (552, 380): the ball
// shows at its middle, the square's corners are clear. What shows follows the slot's colour and
// the hidden skeleton, and a picture the node holds counts only with its children
TEST_F(SkeletonNodeTest, ShowsWhereItsAttachmentsPicturesShowNotItsBox) {
    SkeletonNode* node = addHatchling();
    harness_.advanceFrames(1);
    auto shown = [&](Vec2 p, ShownPixels::Extent extent = ShownPixels::Extent::OwnPicture) {
        return ShownPixels(node, extent).alphaAt(p);
    };
    const Vec2 ball(500, 330), lowerLeft(474, 302), lowerRight(550, 302);
    EXPECT_FLOAT_EQ(shown(ball), 1);
    EXPECT_FLOAT_EQ(shown(lowerLeft), 0);
    EXPECT_FLOAT_EQ(shown(lowerRight), 0);
    EXPECT_TRUE(node->getBoundingBox().containsPoint(lowerLeft)) << "a corner of the box";
    const std::optional<float> nearCorner =
        ShownPixels(node, ShownPixels::Extent::OwnPicture).distanceTo(lowerLeft, 0.5f, 8);
    EXPECT_FALSE(nearCorner.has_value()) << "the ball is farther than 8 from the corner";

    node->findSlot("body")->color.a = 0.4f;
    EXPECT_NEAR(shown(ball), 0.4f, 0.01f);
    node->findSlot("body")->color.a = 1;

    node->setSkeletonHidden(true);
    EXPECT_FLOAT_EQ(shown(ball), 0);
    Sprite* standIn = Sprite::createWithTexture(
        Texture::createWithPixels(1, 1, {255, 255, 255, 255}, "stand-in"));
    standIn->setScale(20);
    standIn->setPosition(node->convertToNodeSpace(ball));
    node->addChild(standIn);
    EXPECT_FLOAT_EQ(shown(ball), 0) << "the child is not the node's own picture";
    EXPECT_FLOAT_EQ(shown(ball, ShownPixels::Extent::WithChildren), 1);
}

}  // namespace
}  // namespace engine
