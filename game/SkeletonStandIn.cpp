#include "game/SkeletonStandIn.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

void standInForBrokenSkeleton(engine::SkeletonNode* node, const std::string& picture) {
    const char* why = node->whyNothingShows();
    if (!why) return;
    // A skeleton that failed whole was named by its loader; one that loaded but shows nothing
    // is named here, once for its data however many letters of a word are made from it
    const engine::SkeletonData& data = node->getSkeleton().getData();
    if (node->hasSkeleton() && data.reportedMissingParts.insert("picture " + picture).second)
        engine::log("SkeletonStandIn: %s shows nothing (%s); %s stands in", data.fileName.c_str(),
                    why, picture.c_str());
    engine::Sprite* standIn = engine::Sprite::create(picture);
    const engine::Size size = standIn->getContentSize();
    node->setSkeletonHidden(true);
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0});
    standIn->setPosition(size.width / 2, size.height / 2);
    node->addChild(standIn);
}
