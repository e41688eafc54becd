// The frame in which a screen comes in: its build and its first frame drawn offscreen, uploads
// included. Cold: the caches empty, so the build decodes every picture, as before pictures were
// prepared; prepared: the caches as empty, but the lists the screen before hands over decoded
// and read ahead on the workers (pictures and skeletons), untimed, as the screen before gives
// them the time to; uploaded: prepared, and the pictures sent to the renderer too, as the frames
// before do a slice at a time
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/GameBench.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "game/Globals.h"
#include "game/LevelScreen.h"
#include "game/LoadingScreen_Complete.h"
#include "game/MainScreen.h"
#include "game/PlayArea.h"
#include "game/PlayAreaCatalogue.h"
#include "game/PopupClass.h"
#include "game/ScenePictures.h"

namespace {

using namespace engine;

struct Screen {
    std::string name;
    int letter;
    Scene* (*make)();
    std::function<std::vector<std::string>()> pictures;
    std::vector<std::string> skeletons;
};

enum class Ahead { Nothing, Decoded, Uploaded };

void BM_SceneChange(benchmark::State& state, const Screen& screen, Ahead ahead) {
    GameBench game(true);
    TextureCache* cache = TextureCache::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        SkeletonDataCache::getInstance()->clear();
        cache->removeAllTextures();
        gameState().AlphaValue = screen.letter;
        if (ahead != Ahead::Nothing) {
            ScenePictures::prepare({screen.pictures()}, {screen.skeletons});
            cache->waitForPrepared();
            SkeletonDataCache::getInstance()->waitForPrepared();
        }
        if (ahead == Ahead::Uploaded) cache->uploadPrepared(game.renderer(), SIZE_MAX);
        state.ResumeTiming();
        Director::getInstance()->replaceScene(screen.make());
        game.frame(true);
        // The screen goes with the pool, untimed
        state.PauseTiming();
        game.show(Scene::create());
        AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
}

[[maybe_unused]] const bool registered = [] {
    static const std::vector<Screen> screens = {
        {"menu", 1, MainScreen::createScene, ScenePictures::menu, ScenePictures::menuSkeletons()},
        {"selection", 1, LevelScreen::createScene, ScenePictures::selection, {}},
        {"play_5_ELEPHANT", 5, PlayArea::createScene, [] { return ScenePictures::play(5); },
         ScenePictures::playSkeletons(5)},
        {"play_15_OCTOPUS", 15, PlayArea::createScene, [] { return ScenePictures::play(15); },
         ScenePictures::playSkeletons(15)},
        {"stars_popup", 5, PopupClass::createScene, ScenePictures::popup, {}},
        {"between_levels", 6, LoadingScreen_Complete::createScene, ScenePictures::levelDone, {}},
    };
    for (const Screen& screen : screens) {
        for (auto [ahead, label] :
             {std::pair{Ahead::Nothing, "cold"}, std::pair{Ahead::Decoded, "prepared"},
              std::pair{Ahead::Uploaded, "uploaded"}}) {
            const std::string name = "BM_SceneChange/" + screen.name + "/" + label;
            // CPU time is the game thread's; real time adds the wait for the rasteriser
            benchmark::RegisterBenchmark(name.c_str(), BM_SceneChange, screen, ahead)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
