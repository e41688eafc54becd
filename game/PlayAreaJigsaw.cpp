#include "game/PlayAreaJigsaw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "game/GameLayer.h"
#include "game/Globals.h"
#include "game/PlayArea.h"
#include "game/PlayAreaCatalogue.h"

using namespace engine;

namespace {
constexpr uint8_t kOut = 255;
// Waiting in the egg, and again once placed
constexpr uint8_t kInLetter = 254;
constexpr float kSnapDistance = 30;
constexpr float kSilentReturn = 35;
constexpr int kHeldZ = 4;
constexpr int kReturningZ = 3;
constexpr int kPieceZ = 2;
// The gap left between a waiting piece and the settings button
constexpr float kClearOfSettings = 2;
}  // namespace

void Jigsaw::build(Node* scene, int letter, const Node* settingsButton) {
    const int count = kLetterCatalogue[letter].pieces;
    const size_t n = static_cast<size_t>(count);
    slots_.reserve(n);
    pieces_.reserve(n);
    homes_.reserve(n);
    // Every slot before the first piece, so the pieces draw above all slots
    for (int p = 1; p <= count; ++p) {
        Sprite* slot = addSprite(
            scene, formatString("Latter_%d_pieceShadow_%d.png", letter, p).c_str(), {300, 300}, 2);
        slot->setOpacity(kInLetter);
        slot->setScale(0);
        slots_.push_back(slot);
    }
    for (int p = 1; p <= count; ++p) {
        Sprite* piece = addSprite(scene, formatString("Latter_%d_piece%d.png", letter, p).c_str(),
                                  {300, 300}, 2);
        piece->setOpacity(kInLetter);
        piece->setScale(0);
        pieces_.push_back(piece);
    }

    const Size win = Director::getInstance()->getWinSize();
    for (int p = 1; p <= count; ++p) {
        Vec2 point(kPiecePoints[letter][p].x, kPiecePoints[letter][p].y);
        if (p == 1 && kLetterCatalogue[letter].firstPieceFollowsWindow)
            point = {win.width / 2, win.height / 2 + 50};
        slot(p)->setPosition(point);
        piece(p)->setPosition(point);
    }

    const std::vector<LetterPoint>& homes = pieceHomeRow(count);
    for (size_t p = 0; p < n; ++p) homes_.emplace_back(homes[p].x, homes[p].y);
    shuffleHomes();
    keepHomesInReach(scene, settingsButton);
}

void Jigsaw::shuffleHomes() {
    Random& random = Random::instance();
    const unsigned kinds = static_cast<unsigned>(count()) + 3;
    // At least one shuffle, at most count + 3
    for (unsigned t = 1; t <= random() % kinds + 1; ++t)
        std::shuffle(homes_.begin(), homes_.end(), random);
}

// A loose piece waits wholly inside the window and clear of the settings button, whatever home
// the shuffle gave it: a touch there would open the settings. A home too near an edge moves in,
// and one under the button moves just far enough out, to its right or below it, the shorter way
void Jigsaw::keepHomesInReach(const Node* scene, const Node* button) {
    const Size win = Director::getInstance()->getWinSize();
    const Rect box = button->getBoundingBox();
    const Vec2 a = scene->convertToNodeSpace(button->getParent()->convertToWorldSpace(box.origin));
    const Vec2 b = scene->convertToNodeSpace(
        button->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()}));
    const Rect gear(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                    std::abs(b.y - a.y));
    for (int k = 1; k <= count(); ++k) {
        const Size half = piece(k)->getContentSize() * (kHomeScale / 2);
        Vec2& home = homes_[index(k)];
        home.x = std::clamp(home.x, half.width, std::max(half.width, win.width - half.width));
        home.y = std::clamp(home.y, half.height, std::max(half.height, win.height - half.height));
        const Rect waits(home.x - half.width, home.y - half.height, 2 * half.width,
                         2 * half.height);
        if (!waits.intersectsRect(gear)) continue;
        const float right = gear.getMaxX() + kClearOfSettings + half.width - home.x;
        const float down = home.y - (gear.getMinY() - kClearOfSettings - half.height);
        if (right < down) {
            home.x += right;
        } else {
            home.y -= down;
        }
    }
}

void Jigsaw::flyOut(int k) {
    // The letter shows assembled for a moment before its pieces fly out
    piece(k)->setScale(1);
    slot(k)->setScale(1);
    piece(k)->runAction(Sequence::create(DelayTime::create(0.7f),
                                         EaseBackOut::create(MoveTo::create(0.4f, home(k))),
                                         FadeTo::create(0, kOut), nullptr));
    piece(k)->runAction(
        Sequence::create(DelayTime::create(0.8f), ScaleTo::create(0.25f, 0.75f), nullptr));
}

void Jigsaw::pickUp(int k) {
    AudioEngine::getInstance()->playEffect("click.mp3");
    held_ = k;
    piece(k)->setLocalZOrder(kHeldZ);
    piece(k)->runAction(EaseBounceOut::create(ScaleTo::create(0.25f, 1.0f)));
    // Only the held piece shows while it is dragged
    for (int other = 1; other <= count(); ++other)
        if (other != k && isOut(other)) piece(other)->setVisible(false);
}

void Jigsaw::carry(Vec2 finger) {
    piece(held_)->setPosition(finger);
}

bool Jigsaw::drop(Vec2 finger, PlayArea* scene) {
    const int s = held_;
    held_ = 0;
    for (int k = 1; k <= count(); ++k)
        if (isOut(k)) piece(k)->setVisible(true);

    Sprite* dropped = piece(s);
    Sprite* target = slot(s);
    AudioEngine* audio = AudioEngine::getInstance();
    if (dropped->getPosition().distance(target->getPosition()) < kSnapDistance) {
        audio->playEffect("Put_1.mp3");
        dropped->setOpacity(kInLetter);
        dropped->setPosition(target->getPosition());
        // The slot shows the piece from now on
        target->setTexture(formatString("Latter_%d_piece%d.png", gameState().AlphaValue, s));
        dropped->setVisible(false);
        dropped->setLocalZOrder(kPieceZ);
        target->runAction(Spawn::create(
            JumpBy::create(0.3f, {0, 0}, 20, 1),
            Sequence::create(ScaleTo::create(0.15f, 1.05f), ScaleTo::create(0.15f, 1.0f), nullptr),
            nullptr));
        return true;
    }
    const double away = finger.distance(home(s));
    const float seconds = static_cast<float>(away * 0.1 / 150);
    if (away > kSilentReturn) audio->playEffect("Wrong13.mp3");
    dropped->setLocalZOrder(kReturningZ);
    dropped->runAction(Spawn::create(MoveTo::create(seconds, home(s)),
                                     ScaleTo::create(seconds, kHomeScale), nullptr));
    dropped->runAction(Sequence::create(
        DelayTime::create(seconds), CallFunc::create([scene, s] { scene->SetOrder(s); }), nullptr));
    return false;
}

void Jigsaw::putUnder(int k) {
    piece(k)->setLocalZOrder(0);
}

void Jigsaw::hideSlots() {
    for (Sprite* slot : slots_) slot->setVisible(false);
}

bool Jigsaw::isOut(int k) const {
    return piece(k)->getOpacity() == kOut;
}

bool Jigsaw::isLoose(int k) const {
    return isOut(k) && piece(k)->getNumberOfRunningActions() == 0;
}

bool Jigsaw::isPlaced(int k) const {
    return piece(k)->getOpacity() == kInLetter && !piece(k)->isVisible();
}
