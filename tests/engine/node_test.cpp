/*
 * Checks the geometry and ordering of the scene graph. The NodeTest cases work on a bare 100 by 50
 * node and read boxes, transforms, child order and opacity directly, without drawing a frame. The
 * DrawOrderTest cases run a scene through the harness and inspect the resulting DrawList, where
 * vertices and batches show what position, order and opacity have become. The y axis points up
 * throughout.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "tests/fixtures/engine/MemoryTexture.h"

using namespace engine;

namespace {

// The tolerance absorbs float rounding, since rotations and skews go through sines and tangents.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// The harness is declared first, so it exists before the node is created and is still there when
// the node is released.
struct NodeTest : ::testing::Test {
    TestHarness harness;
    RefPtr<Node> node = Node::create();
    void SetUp() override { node->setContentSize({100, 50}); }
};

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleRotationAndSkew) {
    node->setPosition(200, 100);
    expectRect(node->getBoundingBox(), 200, 100, 100, 50);

    // A centred anchor moves the box back by half its size: 200 - 50 = 150 and 100 - 25 = 75.
    node->setAnchorPoint({0.5f, 0.5f});
    expectRect(node->getBoundingBox(), 150, 75, 100, 50);

    // Scaling works about the anchor: the box becomes 200 by 25, so its origin is 200 - 100 = 100
    // and 100 - 12.5 = 87.5.
    node->setScale(2, 0.5f);
    expectRect(node->getBoundingBox(), 100, 87.5f, 200, 25);

    node->setScale(1);
    // A quarter turn swaps the sides to 50 by 100 around the same point, giving 200 - 25 = 175 and
    // 100 - 50 = 50.
    node->setRotation(90);
    expectRect(node->getBoundingBox(), 175, 50, 50, 100);

    node->setRotation(0);
    node->setAnchorPoint({0, 0});
    // At 45 degrees the top edge slides right by the height, 50 × tan 45° = 50, so the width grows
    // from 100 to 150 while the height stays.
    node->setSkewX(45);
    expectRect(node->getBoundingBox(), 200, 100, 150, 50);
}

TEST_F(NodeTest, ClockwiseRotation) {
    node->setAnchorPoint({0, 0});
    node->setRotation(90);
    // The node's x axis points down after a clockwise quarter turn
    Vec2 p = node->getNodeToParentTransform().apply({10, 0});
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST_F(NodeTest, ScaleZeroIsAnEmptyBoxAtThePosition) {
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(300, 200);
    // All four corners collapse onto the anchor, so the box has to sit at the node's position and
    // not at the origin.
    node->setScale(0);
    expectRect(node->getBoundingBox(), 300, 200, 0, 0);
}

TEST_F(NodeTest, TurnAboutTheVerticalAxisNarrowsTheBox) {
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(500, 400);
    // The width shrinks to 100 × cos 60° = 50, so x starts at 500 - 25 = 475. The height stays 50:
    // the box takes no account of perspective.
    node->setRotation3D({0, 60, 0});
    expectRect(node->getBoundingBox(), 475, 375, 50, 50);
}

TEST_F(NodeTest, WorldAndNodeSpaceRoundTrip) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(50, 60);
    parent->setScale(2);
    parent->setRotation(30);
    parent->addChild(node.get());
    node->setPosition(10, 20);
    node->setRotation(-45);
    Vec2 world = node->convertToWorldSpace({7, 3});
    Vec2 back = node->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 7, 1e-3);
    EXPECT_NEAR(back.y, 3, 1e-3);
    // Transforms are right without any frame being drawn
    node->setPosition(0, 0);
    // With no offset or turn of its own, the node's origin falls on the parent's position. The
    // conversions above have already used the old values, so a transform kept from then would give
    // a wrong point.
    node->setRotation(0);
    Vec2 origin = node->convertToWorldSpace({0, 0});
    EXPECT_NEAR(origin.x, 50, 1e-3);
    EXPECT_NEAR(origin.y, 60, 1e-3);
}

TEST_F(NodeTest, ChildrenSortByLocalZThenArrival) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    node->addChild(a, 1);
    node->addChild(b, -1);
    node->addChild(c, 1);
    EXPECT_EQ(node->getChildren(), (std::vector<Node*>{b, a, c}));
    // Setting the value it already has still counts as a new arrival, so a moves behind c, its
    // equal in z.
    a->setLocalZOrder(1);
    EXPECT_EQ(node->getChildren(), (std::vector<Node*>{b, c, a}));
}

TEST_F(NodeTest, OpacityIsStoredExactlyAndCascadesOnlyWhenAsked) {
    Node* child = Node::create();
    node->addChild(child);
    node->setOpacity(254);
    EXPECT_EQ(node->getOpacity(), 254);
    child->setOpacity(100);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    node->setOpacity(128);
    // Cascading is switched on after both opacities are set, so the switch itself must reach
    // existing children: 100 × 128 / 255 is about 50.2, shown as 50.
    node->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 50);
}

TEST_F(NodeTest, TagsNamesAndRemovalWithCleanup) {
    Node* child = Node::create();
    node->addChild(child, 0, 42);
    EXPECT_EQ(node->getChildByTag(42), child);
    child->setName("piece");
    EXPECT_EQ(node->getChildByName("piece"), child);
    node->removeChildByTag(42);
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

struct DrawOrderTest : ::testing::Test {
    TestHarness harness;
    // Each key names its own texture, so sprites do not share a batch and the batch names spell
    // out the drawing order.
    Texture* picture(const std::string& key, uint8_t shade) {
        return addMemoryTexture(key, 2, 2, shade);
    }
};

TEST_F(DrawOrderTest, GlobalZDrawsAboveLocalOrderAndInvisibleNodesDrawNothing) {
    Scene* scene = Scene::create();
    Sprite* low = Sprite::createWithTexture(picture("low", 10));
    Sprite* high = Sprite::createWithTexture(picture("high", 20));
    Sprite* raised = Sprite::createWithTexture(picture("raised", 30));
    Sprite* hidden = Sprite::createWithTexture(picture("hidden", 40));
    scene->addChild(low, 0);
    scene->addChild(high, 5);
    high->addChild(hidden);
    hidden->setVisible(false);
    // By local order raised would come before its parent low. The global z of 2 lifts it out of
    // the tree's order and past high as well.
    low->addChild(raised, -1);
    raised->setGlobalZOrder(2);
    harness.runScene(scene);

    std::vector<std::string> drawn;
    for (const DrawBatch& b : harness.drawList().batches()) drawn.push_back(b.texture->getName());
    EXPECT_EQ(drawn, (std::vector<std::string>{"low", "high", "raised"}));
}

TEST_F(DrawOrderTest, SpriteQuadCarriesPositionUvAndOpacity) {
    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(picture("pic", 99));
    s->setContentSize({2, 2});
    s->setPosition(100, 50);
    // The 2 by 2 sprite becomes 20 by 20 around (100, 50), so it spans 90 to 110 across and 40 to
    // 60 up.
    s->setScale(10);
    s->setOpacity(128);
    scene->addChild(s);
    harness.runScene(scene);
    const DrawList& list = harness.drawList();
    ASSERT_EQ(list.vertices().size(), 4u);
    // A sprite's vertices run bottom-left, bottom-right, top-left, top-right, so 0 and 3 are
    // opposite corners.
    const Vertex& bottomLeft = list.vertices()[0];
    const Vertex& topRight = list.vertices()[3];
    EXPECT_FLOAT_EQ(bottomLeft.x, 90);
    EXPECT_FLOAT_EQ(bottomLeft.y, 40);
    EXPECT_FLOAT_EQ(topRight.x, 110);
    EXPECT_FLOAT_EQ(topRight.y, 60);
    // Texture rows run top to bottom, so the bottom of the quad samples v = 1
    EXPECT_FLOAT_EQ(bottomLeft.v, 1);
    EXPECT_FLOAT_EQ(topRight.v, 0);
    EXPECT_EQ(bottomLeft.color.a, 128);
}

TEST_F(DrawOrderTest, TurnedCardIsSubdividedAndDrawnInPerspective) {
    Scene* scene = Scene::create();
    Sprite* card = Sprite::createWithTexture(picture("card", 50));
    card->setContentSize({300, 400});
    card->setPosition(512, 384);
    card->setRotation3D({0, 36.4f, 0});
    scene->addChild(card);
    harness.runScene(scene);
    const DrawList& list = harness.drawList();
    // A flat sprite is a single quad of four vertices, so more than four shows that the card was
    // split into a grid.
    EXPECT_GT(list.vertices().size(), 4u);
    // The edge turned away from the camera is shorter than the near one
    float leftMinY = 1e9, leftMaxY = -1e9, rightMinY = 1e9, rightMaxY = -1e9;
    float minX = 1e9, maxX = -1e9;
    for (const Vertex& v : list.vertices()) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    // A second pass is needed because the outer columns are known only once all vertices have been
    // seen. Half a unit of slack gathers the vertices of one edge despite rounding.
    for (const Vertex& v : list.vertices()) {
        if (std::abs(v.x - minX) < 0.5f)
            leftMinY = std::min(leftMinY, v.y), leftMaxY = std::max(leftMaxY, v.y);
        if (std::abs(v.x - maxX) < 0.5f)
            rightMinY = std::min(rightMinY, v.y), rightMaxY = std::max(rightMaxY, v.y);
    }
    // The card's side edges lie 150 × sin 36.4°, about 89 units, in front of and behind its
    // centre, so perspective makes the near left edge clearly taller. It also widens the near half
    // more, which is why the midpoint below gets a loose tolerance.
    EXPECT_GT(leftMaxY - leftMinY, rightMaxY - rightMinY + 20);
    // Centre stays put
    EXPECT_NEAR((minX + maxX) / 2, 512, 30);
}

}  // namespace
