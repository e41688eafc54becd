#include "apps/autoplay/AimProbe.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "apps/autoplay/Dice.h"
#include "apps/autoplay/Finger.h"
#include "apps/autoplay/SceneReading.h"
#include "engine/director/Director.h"
#include "engine/scene/ShownPixels.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/PlayArea.h"

using namespace engine;

namespace {
// A point counts as showing an item where the item draws at least this much and is on top
constexpr float kSeen = 0.5f;
// Points tried across an item's box to find what of it shows
constexpr int kGrid = 24;
// A child's aim scatters around the middle by this share of the item's smaller side
constexpr double kScatter = 0.12;
constexpr int kAimTries = 16;
// Time between two aimed touches of one level, at random within
constexpr double kGapLow = 0.3, kGapHigh = 1.6;
constexpr int kHoldFrames = 3;
}  // namespace

AimProbe::AimProbe(int touches, int levels) : touches_(touches), levels_(std::max(1, levels)) {}

void AimProbe::levelStarted(double now) {
    // The touches shared out as evenly as whole numbers allow
    const int before = touches_ * levelsStarted_ / levels_;
    ++levelsStarted_;
    levelQuota_ = touches_ * std::min(levelsStarted_, levels_) / levels_ - before;
    levelTouches_ = 0;
    nextAt_ = now;
}

int AimProbe::itemsLeft(const PlayArea* play) {
    int left = 0;
    for (int k = 1; k <= play->pieceCount; ++k)
        if (play->pieces[k]->getOpacity() == 255) ++left;
    for (int i = 1; i <= play->letterCount(); ++i)
        if (play->isLetterFree(i)) ++left;
    return left;
}

bool AimProbe::aim(PlayArea* play, Finger& finger, Dice& dice, double now) {
    const int owed = levelQuota_ - levelTouches_;
    if (owed <= 0 || play->eggUp->isVisible() || play->isFinished() || play->touchMode != 0 ||
        play->selectedPiece != 0)
        return false;
    // Random moments, but all of the level's share before its last item is placed
    if (now < nextAt_ && owed < itemsLeft(play)) return false;

    std::vector<std::pair<Kind, int>> targets;
    for (int k = 1; k <= play->pieceCount; ++k)
        if (play->isPieceLoose(k)) targets.emplace_back(Piece, k);
    for (int i = 1; i <= play->letterCount(); ++i)
        if (play->isLetterFree(i) && play->wordLetters[i]->getScale() >= 1)
            targets.emplace_back(Letter, i);
    std::shuffle(targets.begin(), targets.end(), dice.engine());
    for (const auto& [kind, index] : targets) {
        const Node* node = kind == Piece ? static_cast<const Node*>(play->pieces[index])
                                         : static_cast<const Node*>(play->wordLetters[index]);
        const std::optional<Vec2> point = aimPoint(node, dice);
        if (!point) continue;
        ++levelTouches_;
        nextAt_ = now + dice.between(kGapLow, kGapHigh);
        finger.press(*point, kHoldFrames,
                     [this, play, kind = kind, index = index] { judge(play, kind, index); });
        return true;
    }
    return false;
}

std::optional<Vec2> AimProbe::aimPoint(const Node* node, Dice& dice) {
    Scene* scene = Director::getInstance()->getRunningScene();
    const Size window = Director::getInstance()->getWinSize();
    const Rect box = worldBox(node);
    const float x0 = std::max(box.getMinX(), 0.0f), x1 = std::min(box.getMaxX(), window.width);
    const float y0 = std::max(box.getMinY(), 0.0f), y1 = std::min(box.getMaxY(), window.height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    const ShownScene shown(scene);
    auto shows = [&](Vec2 p) {
        return p.x >= 0 && p.y >= 0 && p.x < window.width && p.y < window.height &&
               shown.topNodeAt(p, kSeen) == node;
    };
    std::vector<Vec2> seen;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const Vec2 p(x0 + (x1 - x0) * (float(i) + 0.5f) / kGrid,
                         y0 + (y1 - y0) * (float(j) + 0.5f) / kGrid);
            if (shows(p)) seen.push_back(p);
        }
    if (seen.empty()) return std::nullopt;
    // The middle of what shows, and a finger scattered around it
    Vec2 middle;
    for (const Vec2& p : seen) middle += p;
    middle = middle * (1.0f / float(seen.size()));
    std::normal_distribution<double> scatter(0, kScatter * std::min(x1 - x0, y1 - y0));
    for (int t = 0; t < kAimTries; ++t) {
        const Vec2 p(middle.x + float(scatter(dice.engine())),
                     middle.y + float(scatter(dice.engine())));
        if (shows(p)) return p;
    }
    // A thin or hollow shape: the shown point nearest its middle
    return *std::min_element(seen.begin(), seen.end(), [&](Vec2 a, Vec2 b) {
        return a.distance(middle) < b.distance(middle);
    });
}

void AimProbe::judge(const PlayArea* play, Kind kind, int index) {
    Tally& tally = tallies_[kind];
    ++tally.aimed;
    const bool tookPiece = play->selectedPiece > 0;
    const bool tookLetter = play->touchMode == 2;
    if ((kind == Piece && tookPiece && play->selectedPiece == index) ||
        (kind == Letter && tookLetter && play->tappedLetter == index)) {
        ++tally.taken;
    } else if (tookLetter) {
        ++tally.missed[SomeLetter];
    } else if (play->touchMode == 1) {
        ++tally.missed[Character];
    } else if (tookPiece) {
        ++tally.missed[OtherPiece];
    } else {
        ++tally.missed[Nothing];
    }
}

void AimProbe::report() const {
    const char* names[2] = {"pieces", "letters"};
    int aimed = 0, taken = 0;
    for (int kind = Piece; kind <= Letter; ++kind) {
        const Tally& t = tallies_[kind];
        std::printf(
            "aim: %s: %d of %d touches took the one aimed at (instead: another piece %d, a "
            "letter %d, the character %d, nothing %d)\n",
            names[kind], t.taken, t.aimed, t.missed[OtherPiece], t.missed[SomeLetter],
            t.missed[Character], t.missed[Nothing]);
        aimed += t.aimed;
        taken += t.taken;
    }
    std::printf("aim: %d of %d touches took what was aimed at\n", taken, aimed);
}
