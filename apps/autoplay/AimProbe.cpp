#include "apps/autoplay/AimProbe.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "apps/autoplay/Dice.h"
#include "apps/autoplay/Finger.h"
#include "apps/autoplay/NearestShown.h"
#include "apps/autoplay/SceneReading.h"
#include "engine/director/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ShownPixels.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/PlayAreaView.h"
#include "game/Setting_panel.h"

using namespace engine;

namespace {
// A point counts as showing an item where the item draws at least this much and is on top
constexpr float kSeen = 0.5f;
// Points tried across an item's box to find what of it shows
constexpr int kGrid = 24;
// A child's aim scatters around the middle by this share of the item's smaller side
constexpr double kScatter = 0.12;
constexpr int kAimTries = 16;
// The share of an item's box that lies on the screen for a child to aim at it
constexpr float kOnScreen = 0.5f;
// Time between two aimed touches of one level, at random within
constexpr double kGapLow = 0.3, kGapHigh = 1.6;
constexpr int kHoldFrames = 3;
// Touches in a row that did not count, after which the share waits for the next random moment
constexpr int kMostUncounted = 3;
// Long enough for the settings buttons to hop away
constexpr double kSettingsClose = 0.8;

Scene* runningScene() {
    return Director::getInstance()->getRunningScene();
}

bool onWindow(Vec2 p) {
    const Size window = Director::getInstance()->getWinSize();
    return p.x >= 0 && p.y >= 0 && p.x < window.width && p.y < window.height;
}

// A finger cannot land beyond the screen's edge: one that follows an item off it stops there
Vec2 keptOnWindow(Vec2 p) {
    const Size window = Director::getInstance()->getWinSize();
    return {std::clamp(p.x, 0.5f, window.width - 0.5f),
            std::clamp(p.y, 0.5f, window.height - 0.5f)};
}

bool drawn(const Node* node) {
    return node->isVisible() && node->getScaleX() != 0 && node->getScaleY() != 0;
}

// Every item a child might reach for: the character, the pieces (a placed one hides, its slot
// showing it) and the free letters
std::vector<AimProbe::Item> itemsOf(const PlayAreaView& play) {
    std::vector<AimProbe::Item> items{{AimProbe::Character, 0}};
    for (int k = 1; k <= play.pieceCount(); ++k) items.push_back({AimProbe::Piece, k});
    for (int i = 1; i <= play.letterCount(); ++i)
        if (play.isLetterLoose(i)) items.push_back({AimProbe::Letter, i});
    return items;
}

}  // namespace

AimProbe::AimProbe(int touches, int levels) : touches_(touches), levels_(std::max(1, levels)) {}

void AimProbe::levelStarted(double now) {
    // The touches shared out as evenly as whole numbers allow
    const int before = touches_ * levelsStarted_ / levels_;
    ++levelsStarted_;
    levelQuota_ = touches_ * std::min(levelsStarted_, levels_) / levels_ - before;
    levelTouches_ = 0;
    characterTried_ = false;
    uncountedInARow_ = 0;
    nextAt_ = now;
}

int AimProbe::itemsInLevel(const PlayAreaView& play) {
    return 1 + play.pieceCount() + play.letterCount();
}

int AimProbe::itemsPlaced(const PlayAreaView& play) {
    int placed = play.character()->getScale() == 0 ? 1 : 0;
    for (int k = 1; k <= play.pieceCount(); ++k)
        if (play.isPiecePlaced(k)) ++placed;
    for (int i = 1; i <= play.letterCount(); ++i)
        if (!play.isLetterLoose(i)) ++placed;
    return placed;
}

const Node* AimProbe::nodeOf(const PlayAreaView& play, Item item) {
    switch (item.kind) {
        case Piece:
            return play.piece(item.index);
        case Letter:
            return play.letter(item.index);
        case Character:
            return play.character();
    }
    return nullptr;
}

bool AimProbe::aim(const PlayAreaView& play, Finger& finger, Dice& dice, double now) {
    // A touch that landed by the settings button opened them: closed again, as a child would
    if (play.settingPanel()->openState != 0) {
        finger.tap(worldCentre(play.settingPanel()->settingsButton));
        finger.rest(kSettingsClose);
        return true;
    }
    if (levelTouches_ >= levelQuota_ || play.isFinished() || play.holdsCharacter() ||
        play.heldLetter() != 0 || play.heldPiece() != 0)
        return false;
    // Random moments, but the level's share spread over its items, all of it before the last
    // but one is placed: a touch of the probe's own may place one, the last included
    const int items = itemsInLevel(play);
    const int stages = std::max(1, items - 1);
    const int dueByNow =
        (levelQuota_ * std::min(itemsPlaced(play) + 1, stages) + stages - 1) / stages;
    // Not after a few touches in a row that did not count, which could come again and again
    // while the level waits for the bot's stroke
    const bool hurried = uncountedInARow_ < kMostUncounted && levelTouches_ < dueByNow;
    if (now < nextAt_ && !hurried) return false;

    std::vector<Item> targets = itemsOf(play);
    std::shuffle(targets.begin(), targets.end(), dice.engine());
    for (const Item item : targets) {
        const Node* node = nodeOf(play, item);
        // Held, the character follows the finger: once a level is enough, or it would wander
        if ((item.kind == Character && characterTried_) || !drawn(node)) continue;
        const std::optional<Vec2> point = aimPoint(play, node, dice);
        if (!point) continue;
        if (item.kind == Character) characterTried_ = true;
        nextAt_ = now + dice.between(kGapLow, kGapHigh);
        // The eyes and the hand follow the item as it shows: the point chosen on it keeps its
        // place in the item's box, which moves, grows and shrinks with the item and bobs with
        // its walk and its jumps
        const Rect box = worldBox(node);
        const Vec2 onItem((point->x - box.getMinX()) / box.size.width,
                          (point->y - box.getMinY()) / box.size.height);
        finger.press(
            dice.between(kReactionLow, kReactionHigh),
            [this, play, node, onItem] {
                const Rect there = worldBox(node);
                landing_ =
                    look(play, keptOnWindow({there.getMinX() + onItem.x * there.size.width,
                                             there.getMinY() + onItem.y * there.size.height}));
                return landing_.point;
            },
            kHoldFrames, [this, play] { judge(play, landing_); });
        return true;
    }
    return false;
}

std::optional<Vec2> AimProbe::aimPoint(const PlayAreaView& play, const Node* node, Dice& dice) {
    Scene* scene = runningScene();
    const Size window = Director::getInstance()->getWinSize();
    const Rect box = worldBox(node);
    const float x0 = std::max(box.getMinX(), 0.0f), x1 = std::min(box.getMaxX(), window.width);
    const float y0 = std::max(box.getMinY(), 0.0f), y1 = std::min(box.getMaxY(), window.height);
    // A child reaches for what is on the screen, not for an item mostly gone past its edge
    if (x1 <= x0 || y1 <= y0 ||
        (x1 - x0) * (y1 - y0) < kOnScreen * box.size.width * box.size.height)
        return std::nullopt;
    const ShownScene shown(scene);
    auto shows = [&](Vec2 p) { return onWindow(p) && shown.topNodeAt(p, kSeen) == node; };
    std::vector<Vec2> seen;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const Vec2 p(x0 + (x1 - x0) * (float(i) + 0.5f) / kGrid,
                         y0 + (y1 - y0) * (float(j) + 0.5f) / kGrid);
            if (shows(p) && !onSettingsButtons(play, p)) seen.push_back(p);
        }
    if (seen.empty()) return std::nullopt;
    // The middle of what shows, and a finger scattered around it that may land just beside it
    Vec2 middle;
    for (const Vec2& p : seen) middle += p;
    middle = middle * (1.0f / float(seen.size()));
    std::normal_distribution<double> scatter(0, kScatter * std::min(x1 - x0, y1 - y0));
    for (int t = 0; t < kAimTries; ++t) {
        const Vec2 p(middle.x + float(scatter(dice.engine())),
                     middle.y + float(scatter(dice.engine())));
        if (onWindow(p) && !onSettingsButtons(play, p) &&
            nearestShown(shown, p, {node}, kFingerReach, kSeen))
            return p;
    }
    // A thin or hollow shape: the shown point nearest its middle
    return *std::min_element(seen.begin(), seen.end(), [&](Vec2 a, Vec2 b) {
        return a.distance(middle) < b.distance(middle);
    });
}

AimProbe::Landing AimProbe::look(const PlayAreaView& play, Vec2 point) {
    Landing landing;
    landing.point = point;
    const std::vector<Item> items = itemsOf(play);
    std::vector<const Node*> nodes;
    nodes.reserve(items.size());
    for (const Item item : items) nodes.push_back(nodeOf(play, item));
    const std::optional<NearestShown> nearest =
        nearestShown(ShownScene(runningScene()), point, nodes, kFingerReach, kSeen);
    if (!nearest) return landing;
    const auto at = std::find(nodes.begin(), nodes.end(), nearest->node) - nodes.begin();
    const Item item = items[size_t(at)];
    landing.item = item;
    landing.distance = nearest->distance;
    // Free letters and the character may be caught at any time; a piece only once it rests
    landing.takeable = item.kind != Piece || play.isPieceLoose(item.index);
    return landing;
}

void AimProbe::judge(const PlayAreaView& play, const Landing& landing) {
    if (!landing.item) {
        ++uncountedInARow_;
        ++emptyGround_;
        return;
    }
    const Item item = *landing.item;
    uncountedInARow_ = landing.takeable ? 0 : uncountedInARow_ + 1;
    Tally& tally = landing.takeable ? tallies_[item.kind] : moving_;
    ++tally.aimed;
    if (landing.takeable) {
        ++levelTouches_;
        if (landing.distance > 0) ++offTheInk_;
    }
    const bool tookLetter = play.heldLetter() != 0;
    const bool tookCharacter = play.holdsCharacter();
    const bool tookPiece = play.heldPiece() > 0;
    const bool tookIt = landing.takeable &&
                        ((item.kind == Piece && tookPiece && play.heldPiece() == item.index) ||
                         (item.kind == Letter && tookLetter && play.heldLetter() == item.index) ||
                         (item.kind == Character && tookCharacter));
    if (tookIt) {
        ++tally.taken;
    } else if (tookLetter) {
        ++tally.missed[SomeLetter];
    } else if (tookCharacter) {
        ++tally.missed[TheCharacter];
    } else if (tookPiece) {
        ++tally.missed[OtherPiece];
    } else {
        ++tally.missed[Nothing];
    }
}

void AimProbe::report() const {
    const char* names[3] = {"pieces", "letters", "character"};
    int aimed = 0, taken = 0;
    for (int kind = Piece; kind <= Character; ++kind) {
        const Tally& t = tallies_[kind];
        std::printf(
            "aim: %s: %d of %d touches took the one aimed at (instead: another piece %d, a "
            "letter %d, the character %d, nothing %d)\n",
            names[kind], t.taken, t.aimed, t.missed[OtherPiece], t.missed[SomeLetter],
            t.missed[TheCharacter], t.missed[Nothing]);
        aimed += t.aimed;
        taken += t.taken;
    }
    std::printf(
        "aim: not counted: %d touches on a piece still flying out or home (they took: a piece "
        "%d, a letter %d, the character %d, nothing %d), %d with nothing within %g units\n",
        moving_.aimed, moving_.missed[OtherPiece], moving_.missed[SomeLetter],
        moving_.missed[TheCharacter], moving_.missed[Nothing], emptyGround_, double(kFingerReach));
    std::printf("aim: %d of the %d counted touches landed beside what shows, within %g units\n",
                offTheInk_, aimed, double(kFingerReach));
    std::printf("aim: %d of %d touches took what was aimed at\n", taken, aimed);
}
