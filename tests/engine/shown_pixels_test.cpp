#include "engine/scene/ShownPixels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "tests/fixtures/engine/MemoryTexture.h"

using namespace engine;

namespace {

class ShownPixelsReachTest : public ::testing::Test {
protected:
    ShownPixelsReachTest() : harness_(TestHarness::Options{}) {
        scene_ = Scene::create();
        harness_.runScene(scene_);
    }

    Sprite* add(Node* parent, Texture* texture, Vec2 at) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(at);
        parent->addChild(sprite);
        return sprite;
    }

    TestHarness harness_;
    Scene* scene_ = nullptr;
};

// A solid square, 40 units a side, centred on (100, 100): its edges at 80 and 120 on both axes.
// The distance is found on rings half a unit apart, so it may read up to half a unit long
TEST_F(ShownPixelsReachTest,
       ThePointsWithinReachOfTheInkOnBothAxesAndSidesAreFoundAtTheirDistance) {
    Sprite* square = add(scene_, shapeTexture(40, 40, [](int, int) { return true; }), {100, 100});
    const ShownPixels shown(square, ShownPixels::Extent::OwnPicture);
    struct Case {
        float off;
        bool within;
    };
    const Vec2 edges[4][2] = {
        {{80, 100}, {-1, 0}}, {{120, 100}, {1, 0}}, {{100, 80}, {0, -1}}, {{100, 120}, {0, 1}}};
    for (const auto& [edge, outwards] : edges) {
        for (const Case c : {Case{-3, true}, Case{2, true}, Case{6, true}, Case{7.5f, true},
                             Case{8.5f, false}, Case{10, false}}) {
            const Vec2 p = edge + outwards * c.off;
            SCOPED_TRACE("at " + std::to_string(p.x) + "," + std::to_string(p.y));
            const std::optional<float> away = shown.distanceTo(p, 0.5f, 8);
            ASSERT_EQ(away.has_value(), c.within);
            if (!away) continue;
            if (c.off <= 0) {
                EXPECT_EQ(*away, 0) << "on the ink";
                continue;
            }
            EXPECT_GE(*away, c.off - 1e-4f);
            EXPECT_LE(*away, c.off + ShownPixels::kRingStep + 1e-4f);
        }
    }
}

// A ring, 64 units across with a hollow 40 across: the middle of the hollow shows nothing and is
// 20 units from the ink, out of a finger's reach, and a point inside the hollow near the ink is
// found at its distance from the inner edge
TEST_F(ShownPixelsReachTest, AHollowIsNotPartOfTheShape) {
    auto ring = [](int x, int y) {
        const float dx = float(x) + 0.5f - 32, dy = float(y) + 0.5f - 32;
        const float r2 = dx * dx + dy * dy;
        return r2 <= 32.0f * 32.0f && r2 >= 20.0f * 20.0f;
    };
    Sprite* sprite = add(scene_, shapeTexture(64, 64, ring), {200, 200});
    const ShownPixels shown(sprite, ShownPixels::Extent::OwnPicture);
    EXPECT_FLOAT_EQ(shown.alphaAt({200, 200}), 0);
    EXPECT_FALSE(shown.distanceTo({200, 200}, 0.5f, 8).has_value());
    EXPECT_FLOAT_EQ(shown.alphaAt({200, 226}), 1) << "on the ring above the hollow";
    const std::optional<float> nearInk = shown.distanceTo({215, 200}, 0.5f, 8);
    ASSERT_TRUE(nearInk.has_value());
    EXPECT_NEAR(*nearInk, 5, 1);
}

// A node holding a picture shows it only when asked with its children; hiding the holder hides
// it, and a holder that hands its opacity down dims it
TEST_F(ShownPixelsReachTest, WhatANodeHoldsShowsOnlyWithItsChildren) {
    Node* holder = Node::create();
    holder->setPosition(300, 300);
    scene_->addChild(holder);
    add(holder, shapeTexture(20, 20, [](int, int) { return true; }), {0, 0});
    const Vec2 middle(300, 300);
    EXPECT_FLOAT_EQ(ShownPixels(holder, ShownPixels::Extent::OwnPicture).alphaAt(middle), 0);
    EXPECT_FLOAT_EQ(ShownPixels(holder, ShownPixels::Extent::WithChildren).alphaAt(middle), 1);

    holder->setCascadeOpacityEnabled(true);
    holder->setOpacity(51);
    EXPECT_NEAR(ShownPixels(holder, ShownPixels::Extent::WithChildren).alphaAt(middle), 0.2f,
                0.01f);
    holder->setVisible(false);
    EXPECT_FLOAT_EQ(ShownPixels(holder, ShownPixels::Extent::WithChildren).alphaAt(middle), 0);
    EXPECT_FALSE(ShownPixels(holder, ShownPixels::Extent::WithChildren)
                     .distanceTo(middle, 0.5f, 8)
                     .has_value());
}

// In a layer squeezed to half its height, a point 6 of the layer's units below the ink is 3
// units below it in the world: distances are told in the space asked for
TEST_F(ShownPixelsReachTest, DistancesAreMeasuredInTheSpaceGiven) {
    Layer* layer = Layer::create();
    layer->setScaleY(0.5f);
    scene_->addChild(layer);
    Sprite* square = add(layer, shapeTexture(40, 40, [](int, int) { return true; }), {100, 100});
    const Vec2 belowInLayer(100, 80 - 6);

    const std::optional<float> inLayer = ShownPixels(square, ShownPixels::Extent::OwnPicture, layer)
                                             .distanceTo(belowInLayer, 0.5f, 8);
    ASSERT_TRUE(inLayer.has_value());
    EXPECT_NEAR(*inLayer, 6, ShownPixels::kRingStep + 1e-4f);

    const std::optional<float> inWorld =
        ShownPixels(square, ShownPixels::Extent::OwnPicture)
            .distanceTo(layer->convertToWorldSpace(belowInLayer), 0.5f, 8);
    ASSERT_TRUE(inWorld.has_value());
    EXPECT_NEAR(*inWorld, 3, ShownPixels::kRingStep + 1e-4f);
}

}  // namespace
