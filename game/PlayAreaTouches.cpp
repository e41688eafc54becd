// The touch routing of the play scene: what a touch takes, and where its moves and lift go
#include <optional>

#include "bridge/PromoDeck.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/FingerReach.h"
#include "game/PlayArea.h"

using namespace engine;

namespace {
constexpr float kCharacterFloor = 170;

// The nearest of the things a touch falls within the margin of; on a tie the one asked first
struct NearestInReach {
    enum Kind { None, Letter, Character, Piece };
    Kind kind = None;
    int index = 0;
    float distance = 0;

    void offer(std::optional<float> away, Kind what, int which) {
        if (!away || (kind != None && *away >= distance)) return;
        kind = what;
        index = which;
        distance = *away;
    }
};
}  // namespace

bool PlayArea::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = touchLocation(touch);
    log("lenth %d", letters_.count() + 1);
    if (moreButton_->getBoundingBox().containsPoint(touchPoint_)) {
        AudioEngine* audio = AudioEngine::getInstance();
        audio->stopAllEffects();
        audio->playEffect("click.mp3");
        PromoDeck::showMoreApps();
    }
    // What shows under the finger is asked for in order, letters first, and the first such
    // letter or piece is taken at once; only where nothing shows under it does the nearest shape
    // within the finger's margin take the touch
    NearestInReach nearest;
    for (int k = 1; k <= letters_.count(); ++k) {
        if (!letters_.isLoose(k)) continue;
        const std::optional<float> away = fingerReach(letters_.letter(k), touchPoint_, this);
        if (away == 0.0f) {
            pickUpLetter(k);
            return true;
        }
        nearest.offer(away, NearestInReach::Letter, k);
    }
    const std::optional<float> characterAway =
        fingerReach(character_.character(), touchPoint_, this);
    // One touch may hold the character and a piece where both show under it
    const bool characterUnder = characterAway == 0.0f;
    if (characterUnder) pickUpCharacter();
    nearest.offer(characterAway, NearestInReach::Character, 0);
    for (int k = 1; k <= jigsaw_.count(); ++k) {
        if (!jigsaw_.isLoose(k)) continue;
        const std::optional<float> away = fingerReach(jigsaw_.piece(k), touchPoint_, this);
        if (away == 0.0f) {
            jigsaw_.pickUp(k);
            return true;
        }
        nearest.offer(away, NearestInReach::Piece, k);
    }
    if (characterUnder) return true;
    switch (nearest.kind) {
        case NearestInReach::Letter:
            pickUpLetter(nearest.index);
            break;
        case NearestInReach::Character:
            pickUpCharacter();
            break;
        case NearestInReach::Piece:
            jigsaw_.pickUp(nearest.index);
            break;
        case NearestInReach::None:
            break;
    }
    return true;
}

void PlayArea::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = touchLocation(touch);
    if (touchPoint_.y > kCharacterFloor && holding_ == Holding::Character) {
        character_.carry(touchPoint_);
    } else if (jigsaw_.held() >= 1) {
        jigsaw_.carry(touchPoint_);
    } else if (holding_ == Holding::Letter) {
        letters_.carry(touchPoint_);
    }
}

void PlayArea::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = touchLocation(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint_.x, touchPoint_.y);
    if (holding_ == Holding::Character) {
        releaseCharacter();
    } else {
        tapEgg();
    }
    dropHeld();
}

// Let go where the finger last was, as at a lift, but the egg is not tapped
void PlayArea::onTouchCancelled(Touch* touch, Event*) {
    touchPoint_ = touchLocation(touch);
    if (holding_ == Holding::Character) releaseCharacter();
    dropHeld();
}

void PlayArea::pickUpCharacter() {
    character_.pickUp();
    holding_ = Holding::Character;
}

void PlayArea::releaseCharacter() {
    if (character_.letGo(this)) egg_.grow();
    holding_ = Holding::Nothing;
}

void PlayArea::pickUpLetter(int k) {
    holding_ = Holding::Letter;
    letters_.pickUp(k, touchPoint_);
}

void PlayArea::tapEgg() {
    if (egg_.tap(touchPoint_, finale_)) hatch();
}

void PlayArea::dropHeld() {
    if (jigsaw_.held() >= 1) {
        if (jigsaw_.drop(touchPoint_, this)) completeStep();
    } else if (holding_ == Holding::Letter) {
        holding_ = Holding::Nothing;
        if (!letters_.drop()) return;
        completeStep();
        log("pirnt final total %d", stepsTotal_);
    }
}
