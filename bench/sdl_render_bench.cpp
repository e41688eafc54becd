// Offscreen frame time at 1024 x 768, drawn by the engine (scene to draw list to SdlRenderer) and,
// for comparison, by a plain SDL program with SDL_RenderGeometry drawing the same pictures as
// whole rectangles (the engine's triangles without outlines): two full-window backgrounds and
// 400 turned 128-pixel sprites, and a play-scene frame with every letter walking and every piece
// loose. Pixels filled are counted for the engine with outlines and with whole rectangles
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "bench/BusyMoments.h"
#include "bench/FinishFrame.h"
#include "bench/GameBench.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "engine/testing/sdl/OffscreenWindow.h"

namespace {

using namespace engine;

constexpr int kWidth = OffscreenWindow::kDesignWidth, kHeight = OffscreenWindow::kDesignHeight;
constexpr int kSprites = 400;

Texture* gradient(int width, int height, uint8_t tint) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = tint;
            // Round sprites: clear corners, as real pictures have
            int dx = 2 * x - width, dy = 2 * y - height;
            p[3] = dx * dx + dy * dy < width * height ? 255 : 0;
        }
    }
    return Texture::createWithPixels(width, height, std::move(pixels), "bench");
}

// Two backgrounds and the sprites on the director's stage; the sprites take turns at a number
// of pictures, which is how many batches the frame breaks into
struct BenchScene {
    TestHarness harness;

    explicit BenchScene(int spriteTextures) {
        Scene* scene = Scene::create();
        for (int i = 0; i < 2; ++i) {
            Sprite* background = Sprite::createWithTexture(gradient(kWidth, kHeight, 60 + 100 * i));
            background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
            scene->addChild(background);
        }
        std::vector<Texture*> textures;
        textures.reserve(spriteTextures);
        for (int i = 0; i < spriteTextures; ++i) textures.push_back(gradient(128, 128, 30 * i));
        for (int i = 0; i < kSprites; ++i) {
            Sprite* sprite = Sprite::createWithTexture(textures[i % spriteTextures]);
            sprite->setPosition(float(i % 20 * 51 + 20), float(i / 20 * 38 + 20));
            sprite->setRotation(float(i * 7 % 360));
            scene->addChild(sprite);
        }
        harness.runScene(scene);
    }
};

// The engine's side: the running scene drawn into a list and through the SDL renderer every frame
struct EngineFrame {
    SdlRenderer& renderer;
    DrawList list;

    void draw() {
        Director::getInstance()->drawScene(list, renderer.drawsOutlines());
        renderer.render(list, Size(kWidth, kHeight));
        finishFrame(renderer.sdlRenderer());
    }
};

// A plain SDL program given the engine's triangles, already in pixels, and its own textures
struct PlainFrame {
    struct Batch {
        SDL_Texture* texture;
        int firstVertex, vertexCount;
        std::vector<int> indices;
    };

    OffscreenWindow window;
    SDL_Renderer* renderer = SDL_CreateRenderer(window.window(), -1, SDL_RENDERER_ACCELERATED);
    std::vector<SDL_Vertex> vertices;
    std::vector<Batch> batches;
    std::unordered_map<const Texture*, SDL_Texture*> textures;

    explicit PlainFrame(const DrawList& list) {
        if (!renderer) throw std::runtime_error(SDL_GetError());
        for (const Vertex& v : list.vertices()) {
            vertices.push_back(
                {{v.x, kHeight - v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
        }
        for (const DrawBatch& batch : list.batches()) {
            const int* first = list.indices().data() + batch.firstIndex;
            std::vector<int> indices(first, first + batch.indexCount);
            int low = *std::min_element(indices.begin(), indices.end());
            int high = *std::max_element(indices.begin(), indices.end());
            for (int& index : indices) index -= low;
            batches.push_back({upload(batch.texture), low, high - low + 1, std::move(indices)});
        }
    }
    ~PlainFrame() {
        for (auto& [source, texture] : textures) SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
    }

    SDL_Texture* upload(const Texture* source) {
        if (!source) return nullptr;
        if (auto found = textures.find(source); found != textures.end()) return found->second;
        // The whole picture, as a program without trimming would hold it
        const std::vector<uint8_t> pixels = source->getWholeTexels();
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                              source->getTexelsWide(), source->getTexelsHigh());
        SDL_UpdateTexture(texture, nullptr, pixels.data(), source->getTexelsWide() * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        textures[source] = texture;
        return texture;
    }

    void draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Batch& batch : batches) {
            SDL_RenderGeometry(renderer, batch.texture, vertices.data() + batch.firstVertex,
                               batch.vertexCount, batch.indices.data(), int(batch.indices.size()));
        }
        finishFrame(renderer);
    }
};

// Both draw in turn in the same iterations, so a busy machine slows them alike
void compareFrames(benchmark::State& state, SdlRenderer& renderer) {
    DrawList rectangles;
    Director::getInstance()->drawScene(rectangles, false);
    renderer.render(rectangles, Size(kWidth, kHeight));
    const double rectanglePixels = renderer.drawnPixels(rectangles);
    EngineFrame engine{renderer, {}};
    engine.draw();
    const double enginePixels = renderer.drawnPixels(engine.list);
    PlainFrame plain(rectangles);
    plain.draw();

    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, plainTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        engine.draw();
        auto middle = Clock::now();
        plain.draw();
        plainTime += Clock::now() - middle;
        engineTime += middle - start;
    }
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double engineMs = std::chrono::duration<double, std::milli>(engineTime).count() / frames;
    const double plainMs = std::chrono::duration<double, std::milli>(plainTime).count() / frames;
    state.counters["engine_ms"] = engineMs;
    state.counters["plain_sdl_ms"] = plainMs;
    state.counters["engine_vs_plain_sdl"] = plainMs > 0 ? engineMs / plainMs : 0;
    state.counters["engine_pixels"] = enginePixels;
    state.counters["engine_pixels_as_rectangles"] = rectanglePixels;
    state.counters["pixels_vs_rectangles"] =
        rectanglePixels > 0 ? enginePixels / rectanglePixels : 0;
    state.counters["triangles"] = double(engine.list.indices().size() / 3);
    state.counters["batches"] = double(engine.list.batches().size());
}

void BM_EngineAndPlainSdlFrame(benchmark::State& state) {
    BenchScene scene(int(state.range(0)));
    OffscreenWindow window(kWidth, kHeight, SdlRenderer::Options{});
    compareFrames(state, window.renderer());
}
// One picture for every sprite (three batches), or eight in turn (a batch per sprite)
BENCHMARK(BM_EngineAndPlainSdlFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// The frame stays as captured: no time passes between the draws
void BM_EngineAndPlainSdlPlayFrame(benchmark::State& state) {
    GameBench game(true);
    reachLooseJigsaw(game, int(state.range(0)));
    compareFrames(state, *game.renderer());
}
// ELEPHANT and OCTOPUS
BENCHMARK(BM_EngineAndPlainSdlPlayFrame)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace
