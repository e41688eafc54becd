// How long a scene takes to build, from createScene to a scene ready to run: each of the 26
// play scenes, the menu and the selection. Cold: the picture and skeleton caches are empty, so
// every file is read (from the system's file cache) and decoded; warm: they hold what the scene
// uses, as while a scene of the same letter is still on stage
#include <benchmark/benchmark.h>

#include <string>

#include "bench/GameBench.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "game/Globals.h"
#include "game/LevelScreen.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/PlayAreaCatalogue.h"

namespace {

using namespace engine;

using SceneMaker = Scene* (*)();

void emptyCaches() {
    TextureCache::getInstance()->removeAllTextures();
    SkeletonDataCache::getInstance()->clear();
}

void BM_BuildScene(benchmark::State& state, SceneMaker make, int letter, bool cold) {
    GameBench game(false);
    gameState().AlphaValue = letter;
    const RefPtr<Scene> earlier(cold ? nullptr : make());
    AutoreleasePool::current().drain();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            emptyCaches();
            state.ResumeTiming();
        }
        Scene* built = make();
        benchmark::DoNotOptimize(built);
        // The built scene goes as the director lets go of one that never came in, untimed:
        // without its cleanup its running actions would keep it, and every build after it would
        // schedule among the timers of all the scenes before
        state.PauseTiming();
        built->cleanup();
        AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
}

void registerBuild(const std::string& name, SceneMaker make, int letter) {
    for (bool cold : {true, false}) {
        const std::string full = "BM_BuildScene/" + name + (cold ? "/cold" : "/warm");
        benchmark::RegisterBenchmark(full.c_str(), BM_BuildScene, make, letter, cold)
            ->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const bool registered = [] {
    for (int letter = 1; letter <= 26; ++letter) {
        const std::string name =
            "play_" + std::to_string(letter) + "_" + kLetterCatalogue[letter].word;
        registerBuild(name, PlayArea::createScene, letter);
    }
    registerBuild("menu", MainScreen::createScene, 1);
    registerBuild("selection", LevelScreen::createScene, 1);
    return true;
}();

}  // namespace
