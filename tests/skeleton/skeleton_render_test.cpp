#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/DrawContext.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "tests/fixtures/sdl/GoldenImage.h"
#include "tests/fixtures/sdl/OffscreenWindow.h"

namespace engine {
namespace {

const std::string kFixtures = ABC_SOURCE_DIR "/tests/fixtures/skeleton/";

// The hatchling half way up a hop, its wing raised, blinking and its beak fading out
TEST(SkeletonRender, AHatchlingMidAnimationLooksAsDrawnBefore) {
    fixtures::OffscreenWindow window(160, 130, SdlRenderer::Options{});
    SkeletonNode* node = SkeletonNode::createWithJsonFile(kFixtures + "hatchling.json",
                                                          kFixtures + "hatchling.atlas");
    node->setPosition(64, 8);
    node->setAnimation(0, "hop", false);
    node->setAnimation(1, "flap", true);
    node->setAnimation(2, "blink", false);
    node->update(0.15f);

    const Size size{160, 130};
    DrawList list;
    DrawContext context(list, size);
    context.addSolidRect(Rect(0, 0, size.width, size.height), {236, 240, 244, 255});
    DrawQueue queue;
    node->visit(queue, Mat4::identity(), Color4F{});
    for (const DrawItem& item : queue.items()) item.node->draw(context, item);
    window.renderer().render(list, size);

    const std::string golden = kFixtures + "hatchling_mid_animation.png";
    const char* update = std::getenv("ABC_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(window.renderer().saveScreenshot(golden));
        GTEST_SKIP() << "wrote " << golden << ": look at it before committing";
    }
    EXPECT_TRUE(
        fixtures::matchesReference(window.renderer().readFrame(), fixtures::loadPng(golden)))
        << "differs from " << golden << "; ABC_UPDATE_GOLDEN=1 writes the frame there";
    SkeletonDataCache::getInstance()->clear();
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace engine
