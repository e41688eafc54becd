// The cost of one frame at the busiest moment of each screen: the update alone, and the update
// with the frame drawn offscreen at 1024 x 768. Each run plays to the moment, then times the two
// seconds of frames that follow it
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BusyMoments.h"
#include "bench/GameBench.h"

namespace {

constexpr int kFramesTimed = 120;

void BM_Frame(benchmark::State& state, const BusyMoment& moment, bool draw) {
    GameBench game(draw);
    moment.reach(game);
    for (auto _ : state) game.frame(draw);
}

// Process CPU time, so Mesa's rasteriser threads count with the frame that woke them
[[maybe_unused]] const bool registered = [] {
    for (const BusyMoment& moment : busyMoments()) {
        for (bool draw : {false, true}) {
            const std::string name =
                "BM_Frame/" + moment.name + (draw ? "/update_and_draw" : "/update");
            benchmark::RegisterBenchmark(name.c_str(), BM_Frame, moment, draw)
                ->Iterations(kFramesTimed)
                ->MeasureProcessCPUTime()
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

}  // namespace
