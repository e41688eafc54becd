/*
 * A node that already has its skeleton is left as it is; otherwise the picture's size becomes the
 * node's box and the child is centred in it.
 */
#include "game/SkeletonStandIn.h"

#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

void standInForBrokenSkeleton(engine::SkeletonNode* node, const std::string& picture) {
    if (node->hasSkeleton()) return;
    engine::Sprite* standIn = engine::Sprite::create(picture);
    const engine::Size size = standIn->getContentSize();
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0});
    standIn->setPosition(size.width / 2, size.height / 2);
    node->addChild(standIn);
}
