#include "game/PlayAreaCharacter.h"

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/GameLayer.h"
#include "game/Globals.h"
#include "game/PlayAreaCatalogue.h"
#include "game/SkeletonStandIn.h"
#include "game/SoundAction.h"

using namespace engine;

namespace {
constexpr float kOutlineReach = 100;
const Vec2 kCharacterStart(882.39f, 400);
const Vec2 kFilledLetterCorner(141.61f, 215.28f);
}  // namespace

void LetterCharacter::build(Node* scene, int letter, Vec2 middle) {
    outline_ = addSprite(scene, formatString("alphabet_%d_shadow.png", letter).c_str(), middle);
    const char c = kLetterCatalogue[letter].word[0];
    log("json %c", c);
    character_ = SkeletonNode::createWithJsonFile(formatString("%c.json", c),
                                                  formatString("%c.atlas", c), 1.0f);
    standInForBrokenSkeleton(character_, formatString("alphabet_%d.png", letter));
    character_->setPosition(kCharacterStart);
    scene->addChild(character_, 2);
    character_->addAnimation(0, "Jump", true, 0);
}

void LetterCharacter::pickUp() {
    character_->clearTracks();
    character_->addAnimation(0, "Tap", true, 0);
    AudioEngine::getInstance()->playEffect("Chipmunks_sound.mp3", true);
}

void LetterCharacter::carry(Vec2 finger) {
    const float lift = kLetterCatalogue[gameState().AlphaValue].characterLift;
    if (lift != 0) {
        character_->setPosition(finger.x, finger.y + lift);
        log("move b");
    } else {
        character_->setPosition(finger);
    }
}

bool LetterCharacter::letGo(Node* scene) {
    AudioEngine::getInstance()->stopAllEffects();
    if (character_->getPosition().distance(outline_->getPosition()) >= kOutlineReach) {
        character_->clearTracks();
        character_->addAnimation(0, "Jump", true, 0);
        return false;
    }
    outline_->setTexture(formatString("alphabet_%d.png", gameState().AlphaValue));
    character_->setScale(0);
    scene->runAction(Sequence::create(
        DelayTime::create(0.1f),
        SoundAction::create(formatString("AlphaVocal%d.mp3", gameState().AlphaValue), 2.27),
        nullptr));
    outline_->runAction(Sequence::create(DelayTime::create(0.5f),
                                         MoveTo::create(0.3f, kFilledLetterCorner), nullptr));
    return true;
}

void LetterCharacter::hideOutline() {
    outline_->setVisible(false);
}

bool LetterCharacter::isPlaced() const {
    return character_->getScale() == 0;
}
