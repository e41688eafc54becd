// The cost of one touch in the play scene of ELEPHANT with every letter walking and every piece
// loose, down and up at one point: on empty ground, where each thing is drawn to be asked and
// none is within reach, and just beyond a piece's margin, where its rings are searched to the
// end. The scene stands still between the touches, so every one asks the same
#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>

#include "bench/BusyMoments.h"
#include "bench/GameBench.h"
#include "engine/scene/ShownPixels.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/FingerReach.h"
#include "game/GameLayer.h"
#include "game/PlayArea.h"

using namespace engine;

namespace {

constexpr int kElephant = 5;
constexpr int kTouches = 2000;

bool nothingInReach(PlayArea* play, Vec2 point) {
    for (int k = 1; k <= play->view().letterCount(); ++k)
        if (play->view().isLetterLoose(k) && fingerReach(play->view().letter(k), point, play))
            return false;
    for (int k = 1; k <= play->view().pieceCount(); ++k)
        if (play->view().isPieceLoose(k) && fingerReach(play->view().piece(k), point, play))
            return false;
    return true;
}

// Nothing within reach, in the middle rows of the screen where the letters walk
Vec2 emptyGround(PlayArea* play) {
    for (float y = 300; y < 500; y += 10)
        for (float x = 100; x < 900; x += 10)
            if (nothingInReach(play, {x, y})) return {x, y};
    throw std::runtime_error("no empty ground");
}

// Left of a piece's ink, a step past its margin, with nothing else in reach
Vec2 justBeyondAPiece(PlayArea* play) {
    for (int k = 1; k <= play->view().pieceCount(); ++k) {
        Sprite* piece = play->view().piece(k);
        const Rect box = piece->getBoundingBox();
        const std::optional<Vec2> ink =
            ShownPixels(piece, ShownPixels::Extent::OwnPicture, play)
                .nearestShownPoint(box, {box.getMinX(), box.getMidY()}, 0.5f);
        if (!ink) continue;
        for (Vec2 p = *ink; p.x > box.getMinX() - 2 * kFingerMargin; p.x -= 0.5f)
            if (!fingerReach(piece, p, play)) {
                if (nothingInReach(play, p)) return p;
                break;
            }
    }
    throw std::runtime_error("no piece with room beside it");
}

void BM_Touch(benchmark::State& state, Vec2 (*where)(PlayArea*)) {
    GameBench game(false);
    reachLooseJigsaw(game, kElephant);
    PlayArea* play = screen<PlayArea>();
    const Vec2 point = play->convertToWorldSpace(where(play));
    TestHarness& harness = game.harness();
    for (auto _ : state) {
        harness.touchDown(point);
        harness.touchUp(point);
    }
}

[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("BM_Touch/ELEPHANT/empty_ground", BM_Touch, emptyGround)
        ->Iterations(kTouches)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Touch/ELEPHANT/just_beyond_a_piece", BM_Touch,
                                 justBeyondAPiece)
        ->Iterations(kTouches)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
