// The per-frame cost of actions: a crowd of nodes, each repeating an eased walk that moves,
// scales and fades it
#include <benchmark/benchmark.h>

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr int kNodes = 1000;
constexpr double kFrame = 1.0 / 60;

void BM_EasedSequencesPerFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    director->runWithScene(Scene::create());
    director->tick(kFrame, false);
    Scene* scene = director->getRunningScene();
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        node->setPosition(i % 40 * 25.0f, i / 40 * 30.0f);
        scene->addChild(node);
        // Each node starts at its own point of the cycle, as a real crowd would
        float phase = i % 7 * 0.1f;
        node->runAction(RepeatForever::create(EaseSineInOut::create(
            Sequence::create(MoveBy::create(0.8f + phase, {120, 0}), ScaleTo::create(0.5f, 1.2f),
                             FadeTo::create(0.4f, 120), MoveBy::create(0.8f, {-120, 0}),
                             ScaleTo::create(0.5f, 1), FadeTo::create(0.4f, 255), nullptr))));
    }
    director->tick(kFrame, false);

    for (auto _ : state) director->tick(kFrame, false);

    state.SetItemsProcessed(state.iterations() * kNodes);
    // Time per node per frame
    state.counters["node_frame"] =
        benchmark::Counter(double(state.iterations()) * kNodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->reset();
}
BENCHMARK(BM_EasedSequencesPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
