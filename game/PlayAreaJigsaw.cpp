// Touch routing and the jigsaw
#include <optional>

#include "bridge/PromoDeck.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/FingerReach.h"
#include "game/Globals.h"
#include "game/PlayArea.h"

using namespace engine;

namespace {
constexpr float kSnapDistance = 30;
constexpr float kSilentReturn = 35;
constexpr float kCharacterFloor = 170;
constexpr int kHeldZ = 4;
constexpr int kReturningZ = 3;
constexpr int kPieceZ = 2;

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
    touchPoint = touchLocation(touch);
    log("lenth %d", wordLength);
    if (moreButton->getBoundingBox().containsPoint(touchPoint)) {
        AudioEngine* audio = AudioEngine::getInstance();
        audio->stopAllEffects();
        audio->playEffect("click.mp3");
        PromoDeck::showMoreApps();
    }
    // What shows under the finger is asked for in order, letters first, and the first such
    // letter or piece is taken at once; only where nothing shows under it does the nearest shape
    // within the finger's margin take the touch
    NearestInReach nearest;
    for (int k = 1; k < wordLength; ++k) {
        if (wordLetters[k]->getOpacity() != 255) continue;
        const std::optional<float> away = fingerReach(wordLetters[k], touchPoint, this);
        if (away == 0.0f) {
            pickUpLetter(k);
            return true;
        }
        nearest.offer(away, NearestInReach::Letter, k);
    }
    const std::optional<float> characterAway = fingerReach(alphaCharacter, touchPoint, this);
    // One touch may hold the character and a piece where both show under it
    const bool characterUnder = characterAway == 0.0f;
    if (characterUnder) pickUpCharacter();
    nearest.offer(characterAway, NearestInReach::Character, 0);
    for (int k = 1; k <= pieceCount; ++k) {
        if (!isPieceLoose(k)) continue;
        const std::optional<float> away = fingerReach(pieces[k], touchPoint, this);
        if (away == 0.0f) {
            pickUpPiece(k);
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
            pickUpPiece(nearest.index);
            break;
        case NearestInReach::None:
            break;
    }
    return true;
}

void PlayArea::onTouchMoved(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    if (touchPoint.y > kCharacterFloor && touchMode == 1) {
        moveCharacter();
    } else if (selectedPiece >= 1) {
        pieces[selectedPiece]->setPosition(touchPoint);
    } else if (touchMode == 2) {
        moveLetter();
    }
}

void PlayArea::onTouchEnded(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    if (touchMode == 1) {
        releaseCharacter();
    } else {
        tapEgg();
    }
    dropHeld();
}

// Let go where the finger last was, as at a lift, but the egg is not tapped
void PlayArea::onTouchCancelled(Touch* touch, Event*) {
    touchPoint = touchLocation(touch);
    if (touchMode == 1) releaseCharacter();
    dropHeld();
}

void PlayArea::dropHeld() {
    if (selectedPiece >= 1) {
        dropPiece();
    } else if (touchMode == 2) {
        dropLetter();
    }
}

void PlayArea::pickUpPiece(int k) {
    AudioEngine::getInstance()->playEffect("click.mp3");
    selectedPiece = k;
    pieces[k]->setLocalZOrder(kHeldZ);
    pieces[k]->runAction(EaseBounceOut::create(ScaleTo::create(0.25f, 1.0f)));
    // Only the held piece shows while it is dragged
    for (int other = 1; other <= pieceCount; ++other)
        if (other != k && pieces[other]->getOpacity() == 255) pieces[other]->setVisible(false);
}

void PlayArea::dropPiece() {
    const int s = selectedPiece;
    for (int k = 1; k <= pieceCount; ++k)
        if (pieces[k]->getOpacity() == 255) pieces[k]->setVisible(true);

    Sprite* piece = pieces[s];
    Sprite* slot = pieceShadows[s];
    AudioEngine* audio = AudioEngine::getInstance();
    if (piece->getPosition().distance(slot->getPosition()) < kSnapDistance) {
        audio->playEffect("Put_1.mp3");
        piece->setOpacity(254);
        piece->setPosition(slot->getPosition());
        // The slot shows the piece from now on
        slot->setTexture(formatString("Latter_%d_piece%d.png", gameState().AlphaValue, s));
        piece->setVisible(false);
        piece->setLocalZOrder(kPieceZ);
        slot->runAction(Spawn::create(
            JumpBy::create(0.3f, {0, 0}, 20, 1),
            Sequence::create(ScaleTo::create(0.15f, 1.05f), ScaleTo::create(0.15f, 1.0f), nullptr),
            nullptr));
        completeStep();
    } else {
        const double away = touchPoint.distance(pieceHomes[s]);
        const float seconds = static_cast<float>(away * 0.1 / 150);
        if (away > kSilentReturn) audio->playEffect("Wrong13.mp3");
        piece->setLocalZOrder(kReturningZ);
        piece->runAction(Spawn::create(MoveTo::create(seconds, pieceHomes[s]),
                                       ScaleTo::create(seconds, kHomeScale), nullptr));
        piece->runAction(Sequence::create(DelayTime::create(seconds),
                                          CallFunc::create([this, s] { SetOrder(s); }), nullptr));
    }
    selectedPiece = 0;
}

void PlayArea::SetOrder(int index) {
    pieces[index]->setLocalZOrder(0);
}

void PlayArea::completeStep() {
    ++stepsDone;
    // The read-out's first letter comes while the last placed letter still says its own sound;
    // the two voices overlapping is the level's own timing and is kept
    if (stepsDone == stepsTotal)
        scheduleOnce(ENGINE_SCHEDULE_SELECTOR(PlayArea::SoundRUnaction), 0.5f);
}
