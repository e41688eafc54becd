#include "apps/autoplay/LevelPlayer.h"

#include <algorithm>

#include "apps/autoplay/Dice.h"
#include "apps/autoplay/Finger.h"
#include "apps/autoplay/SceneReading.h"
#include "engine/director/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/FingerReach.h"
#include "game/PlayArea.h"

using namespace engine;

namespace {
constexpr double kWrongDropChance = 0.2;
// Keys of the items that may go wrong once
constexpr int kCharacterItem = 0;
// Offsets keep the keys apart in one set: piece 7 is 107 and letter 3 is 203. That holds while
// piece numbers stay below 100.
constexpr int kPieceItems = 100;
constexpr int kLetterItems = 200;
// A wrong drop lands this far from where the item belongs
constexpr float kWrongReach = 160;
// Where a walking letter is caught: well inside the screen, low ones too, below the corner menu
constexpr float kCatchMarginX = 120, kCatchBottom = 100, kCatchTopMargin = 150;
// A finger still touches a piece that shows only this much at a window's edge
constexpr float kScreenMargin = 4;
// Points of the shown part of a box tried as grips, as fractions of its size, the middle first
std::vector<Vec2> gripFractions() {
    // Seven steps each way give 49 grips. The sort is stable, so grips equally far from the middle
    // keep the order they were made in.
    const float steps[] = {0.08f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.92f};
    std::vector<Vec2> fractions;
    for (float x : steps)
        for (float y : steps) fractions.emplace_back(x, y);
    const Vec2 middle(0.5f, 0.5f);
    std::stable_sort(fractions.begin(), fractions.end(),
                     [&](Vec2 a, Vec2 b) { return a.distance(middle) < b.distance(middle); });
    return fractions;
}

Size windowSize() {
    return Director::getInstance()->getWinSize();
}

// A point of the box (in the scene's layer) where a touch lands on what the node shows and that
// free allows, the middle first: the game takes what shows under the finger, not a box
template <typename Free>
std::optional<Vec2> pointOnShape(const PlayArea* play, Node* node, const Rect& box,
                                 const Free& free) {
    static const std::vector<Vec2> fractions = gripFractions();
    for (const Vec2& f : fractions) {
        const Vec2 point(box.getMinX() + box.size.width * f.x,
                         box.getMinY() + box.size.height * f.y);
        if (fingerReach(node, point, play) == 0.0f && free(point)) return point;
    }
    return std::nullopt;
}
}  // namespace

LevelPlayer::LevelPlayer(PlayArea* play, Finger& finger, Dice& dice, PhaseSeen phaseSeen)
    : play_(play),
      view_(play->view()),
      finger_(finger),
      dice_(dice),
      phaseSeen_(std::move(phaseSeen)) {
    phases_ = {
        {"character-placed", [this] { return view_.eggWrapper()->getScale() == 1.0f; }, 0.2},
        {"egg-open", [this] { return hatched() && piecesLoose(); }, 0.1},
        {"pieces-done", [this] { return hatched() && piecesPlaced(); }, 0.4},
        {"letters-done", [this] { return hatched() && lettersPlaced(); }, 0.5},
        {"finale", [this] { return view_.isFinished() && view_.wordObject()->isVisible(); }, 2.0},
    };
}

void LevelPlayer::watch(double now) {
    // Worked out afresh on every call, so play resumes on the first frame with no phase waiting.
    holding_ = false;
    for (Phase& phase : phases_) {
        if (phase.told) continue;
        // The moment is kept once seen and the test is not asked again, so a state that passes
        // quickly is still told. Seen at 10.0 with a delay of 0.2, it is told on the first frame
        // at 10.2 or later.
        if (phase.seenAt < 0 && phase.reached()) phase.seenAt = now;
        if (phase.seenAt < 0) continue;
        // Hands off until the screenshot's frame is over, so it shows the phase itself
        holding_ = true;
        if (now >= phase.seenAt + phase.delay) {
            phase.told = true;
            phaseSeen_(phase.name);
        }
    }
}

void LevelPlayer::decide() {
    if (holding_) return;
    if (view_.character()->getScale() > 0) {
        moveCharacter();
    } else if (view_.eggTop()->isVisible()) {
        tapEgg();
    } else if (!view_.isFinished()) {
        if (!placePiece()) catchLetter();
    }
}

bool LevelPlayer::hatched() const {
    return !view_.eggTop()->isVisible();
}

bool LevelPlayer::piecesLoose() const {
    for (int k = 1; k <= view_.pieceCount(); ++k)
        if (!view_.isPieceLoose(k)) return false;
    return true;
}

bool LevelPlayer::piecesPlaced() const {
    for (int k = 1; k <= view_.pieceCount(); ++k)
        if (!view_.isPiecePlaced(k)) return false;
    return true;
}

bool LevelPlayer::lettersPlaced() const {
    for (int k = 1; k <= view_.letterCount(); ++k)
        if (view_.isLetterLoose(k)) return false;
    return true;
}

Vec2 LevelPlayer::world(Vec2 layerPoint) const {
    return worldPoint(play_, layerPoint);
}

void LevelPlayer::pause() {
    finger_.rest(dice_.between(0.2, 0.6));
}

// The dice are thrown only the first time an item is asked about; later calls say false, so each
// item goes wrong at most once. Asking uses up the chance, so ask only when the stroke is sure to
// be made.
bool LevelPlayer::dropsWrongFirst(int item) {
    if (!decidedItems_.insert(item).second) return false;
    return dice_.chance(kWrongDropChance);
}

void LevelPlayer::moveCharacter() {
    // Held by the part that shows: in a narrow window it waits half off the screen
    const std::optional<Rect> shown = shownPart(view_.character()->getBoundingBox());
    if (!shown) return;
    const std::optional<Vec2> grip =
        pointOnShape(play_, view_.character(), *shown, [](Vec2) { return true; });
    if (!grip) return;
    const Vec2 outline = view_.outline()->getPosition();
    Vec2 goal = outline;
    if (dropsWrongFirst(kCharacterItem)) {
        // Short of the outline, to the side with more room
        goal.x += outline.x > windowSize().width / 2 ? -kWrongReach : kWrongReach;
    }
    // Some characters ride above the finger: aim the finger so the character itself lands
    finger_.drag(
        world(*grip),
        [this, goal] {
            const Vec2 lift = view_.character()->getPosition() - view_.touchPoint();
            return world(goal - lift);
        },
        dice_.frames(12, 20));
    pause();
}

void LevelPlayer::tapEgg() {
    // Only a part grown to full size counts a tap
    Sprite* part = view_.eggWrapper()->isVisible() ? view_.eggWrapper() : view_.eggTop();
    if (part->getScale() != 1.0f) return;
    finger_.tap(worldCentre(part), dice_.frames(2, 5));
    finger_.rest(dice_.between(0.12, 0.3));
}

bool LevelPlayer::placePiece() {
    std::vector<int> loose;
    for (int k = 1; k <= view_.pieceCount(); ++k)
        if (view_.isPieceLoose(k)) loose.push_back(k);
    std::shuffle(loose.begin(), loose.end(), dice_.engine());
    for (int k : loose) {
        const std::optional<Vec2> grip = gripFor(k);
        if (!grip) continue;
        const Vec2 slot = view_.pieceSlot(k)->getPosition();
        const Vec2 to = dropsWrongFirst(kPieceItems + k) ? wrongPiecePoint(k) : slot;
        finger_.drag(world(*grip), world(to), dice_.frames(8, 16));
        pause();
        return true;
    }
    return false;
}

std::optional<Vec2> LevelPlayer::gripFor(int k) const {
    const std::optional<Rect> visible = shownPart(view_.piece(k)->getBoundingBox());
    if (!visible) return std::nullopt;
    return pointOnShape(play_, view_.piece(k), *visible, [&](Vec2 point) {
        // The game hands the touch to the first loose piece under it, after any letter
        bool earlierPiece = false;
        for (int other = 1; other < k; ++other)
            earlierPiece =
                earlierPiece || (view_.isPieceLoose(other) &&
                                 view_.piece(other)->getBoundingBox().containsPoint(point));
        return !earlierPiece && !letterCovers(point, view_.letterCount() + 1) &&
               !onSettingsButtons(view_, world(point));
    });
}

bool LevelPlayer::letterCovers(Vec2 point, int before) const {
    for (int k = 1; k < before; ++k)
        if (view_.isLetterLoose(k) && view_.letter(k)->getBoundingBox().containsPoint(point))
            return true;
    return false;
}

// Cuts the box to the window less its margin, all in the play area's space. Where that space
// matches the world, a box from x -50 to 30 is cut to 4 to 30. A box wholly outside gives nothing.
std::optional<Rect> LevelPlayer::shownPart(const Rect& box) const {
    const Size size = windowSize();
    const Vec2 low = play_->convertToNodeSpace({kScreenMargin, kScreenMargin});
    const Vec2 high =
        play_->convertToNodeSpace({size.width - kScreenMargin, size.height - kScreenMargin});
    const float x0 = std::max(box.getMinX(), std::min(low.x, high.x));
    const float x1 = std::min(box.getMaxX(), std::max(low.x, high.x));
    const float y0 = std::max(box.getMinY(), std::min(low.y, high.y));
    const float y1 = std::min(box.getMaxY(), std::max(low.y, high.y));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Vec2 LevelPlayer::wrongPiecePoint(int k) const {
    const Vec2 slot = view_.pieceSlot(k)->getPosition();
    Vec2 away = view_.pieceHome(k) - slot;
    const float length = away.length();
    away = length > 1 ? away * (kWrongReach / length) : Vec2(kWrongReach, 0);
    const Size size = windowSize();
    return {std::clamp(slot.x + away.x, 60.0f, size.width - 60),
            std::clamp(slot.y + away.y, 240.0f, size.height - 60)};
}

bool LevelPlayer::catchLetter() {
    const Size size = windowSize();
    for (int k = 1; k <= view_.letterCount(); ++k) {
        SkeletonNode* letter = view_.letter(k);
        if (!view_.isLetterLoose(k) || letter->getScale() < 1) continue;
        const Vec2 centre = worldCentre(letter);
        if (centre.x < kCatchMarginX || centre.x > size.width - kCatchMarginX ||
            centre.y < kCatchBottom || centre.y > size.height - kCatchTopMargin)
            continue;
        // Not where the touch would catch an earlier letter of the word instead
        const std::optional<Vec2> grip =
            pointOnShape(play_, letter, letter->getBoundingBox(), [&](Vec2 point) {
                return !letterCovers(point, k) && !onSettingsButtons(view_, world(point));
            });
        if (!grip) continue;
        const Vec2 from = world(*grip);
        finger_.drag(
            from,
            [this, from, drop = std::optional<Vec2>()]() mutable {
                if (!drop)
                    drop =
                        view_.heldLetter() > 0 ? world(letterDropPoint(view_.heldLetter())) : from;
                return *drop;
            },
            dice_.frames(8, 14));
        pause();
        return true;
    }
    return false;
}

Vec2 LevelPlayer::letterDropPoint(int caught) {
    if (dropsWrongFirst(kLetterItems + caught)) {
        if (std::optional<Vec2> wrong = wrongShadowPoint(caught)) return *wrong;
        const Size size = windowSize();
        return {size.width / 2, size.height * 0.62f};
    }
    const int tag = view_.letter(caught)->getTag();
    for (int j = 1; j <= view_.letterCount(); ++j)
        if (view_.isShadowFree(j) && view_.letterShadow(j)->getTag() - 100 == tag)
            return view_.letterShadow(j)->getPosition();
    return view_.letter(caught)->getPosition();
}

std::optional<Vec2> LevelPlayer::wrongShadowPoint(int caught) const {
    const int tag = view_.letter(caught)->getTag();
    const Size probe = view_.brush()->getBoundingBox().size;
    for (int j = 1; j <= view_.letterCount(); ++j) {
        const Sprite* shadow = view_.letterShadow(j);
        if (!view_.isShadowFree(j) || shadow->getTag() - 100 == tag) continue;
        const Vec2 at = shadow->getPosition();
        const Rect there(at.x - probe.width / 2, at.y - probe.height / 2, probe.width,
                         probe.height);
        // Not where a shadow of its own letter would take it after all
        bool fits = false;
        for (int other = 1; other <= view_.letterCount(); ++other)
            fits = fits ||
                   (view_.isShadowFree(other) && view_.letterShadow(other)->getTag() - 100 == tag &&
                    there.intersectsRect(view_.letterShadow(other)->getBoundingBox()));
        if (!fits) return at;
    }
    return std::nullopt;
}
