#include "game/PlayAreaEgg.h"

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/GameLayer.h"
#include "game/PlayAreaFinale.h"

using namespace engine;

namespace {
constexpr int kWrapperTorn = 3;
constexpr int kHatched = 7;
}  // namespace

void Egg::addBottom(Node* scene, Vec2 at) {
    bottom_ = addSprite(scene, "egg_down1.png", at);
    bottom_->setScale(0);
}

void Egg::addTopAndWrapper(Node* scene, Vec2 at) {
    top_ = addSprite(scene, "egg_up1.png", at);
    top_->setScale(0);
    wrapper_ = addSprite(scene, "egg_wraper_1.png", at);
    wrapper_->setScale(0);
}

void Egg::grow() {
    for (Sprite* part : {wrapper_, top_, bottom_})
        part->runAction(
            Sequence::create(DelayTime::create(0.85f), ScaleTo::create(0.2f, 1.0f), nullptr));
}

bool Egg::tap(Vec2 point, Finale& finale) {
    AudioEngine* audio = AudioEngine::getInstance();
    // A part counts only once it has grown to full size
    auto tappable = [point](Sprite* part) {
        return part->getBoundingBox().containsPoint(point) && part->getScale() == 1.0f &&
               part->isVisible();
    };
    if (tappable(wrapper_)) {
        finale.showInEgg();
        ++crackStep_;
        audio->playEffect("Eggcrek.mp3");
        if (crackStep_ == kWrapperTorn) {
            crackStep_ = 1;
            wrapper_->setVisible(false);
        } else {
            wrapper_->setTexture(formatString("egg_wraper_%d.png", crackStep_));
        }
        return false;
    }
    if (!tappable(top_)) return false;
    ++crackStep_;
    log("chek countr %d", crackStep_);
    audio->playEffect("Eggcrek.mp3");
    if (crackStep_ != kHatched) {
        top_->setTexture(formatString("egg_up%d.png", crackStep_));
        bottom_->setTexture(formatString("egg_down%d.png", crackStep_));
        return false;
    }
    log("done");
    top_->setVisible(false);
    bottom_->setVisible(false);
    return true;
}

bool Egg::isHatched() const {
    return !top_->isVisible();
}
