// The per-frame cost of skeletons on stage: a busy play scene has about a dozen letters of
// some fifteen slots, all animating. The same skeleton again with what editor-made characters
// use: IK and transform constraints and deform keys on every mesh. And the cost of reading both,
// of reading a file of the most bones that fit its size limit, and of the costliest clipping the
// limits let through
#include <benchmark/benchmark.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/InputLimits.h"
#include "engine/render/DrawContext.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

using namespace engine;

constexpr int kSkeletons = 12;
constexpr int kSlots = 15;
// Every fifth slot shows a weighted mesh of eight vertices, the others a region
constexpr int kMeshEvery = 5;

const char* const kAtlas = R"(
bench.png
size: 256,256
format: RGBA8888
filter: Linear,Linear
repeat: none
part
  rotate: false
  xy: 0, 0
  size: 64, 64
  orig: 64, 64
  offset: 0, 0
  index: -1
)";

// A root and one bone per slot, each child of the one before, all turning along bezier curves
std::string benchSkeleton() {
    std::string bones = R"({"name": "root"})", slots, attachments, timelines;
    for (int i = 0; i < kSlots; ++i) {
        const std::string bone = "b" + std::to_string(i);
        const std::string parent = i == 0 ? "root" : "b" + std::to_string(i - 1);
        bones += R"(, {"name": ")" + bone + R"(", "parent": ")" + parent +
                 R"(", "x": 12, "rotation": 8})";
        slots += std::string(i ? ", " : "") + R"({"name": "s)" + std::to_string(i) +
                 R"(", "bone": ")" + bone + R"(", "attachment": "part"})";
        std::string attachment;
        if (i % kMeshEvery == 0) {
            // Four vertices on this bone's parent chain and four on the bone itself
            std::string vertices;
            for (int v = 0; v < 8; ++v) {
                const int onBone = v < 4 ? (i > 0 ? i : i + 1) : i + 1;
                vertices += std::string(v ? ", " : "") + "2, " + std::to_string(onBone) + ", " +
                            std::to_string(v * 4) + ", 6, 0.5, 0, 0, -6, 0.5";
            }
            attachment =
                R"({"type": "mesh", "uvs": [0,0, 0.3,0, 0.6,0, 1,0, 1,1, 0.6,1, 0.3,1, 0,1],
              "triangles": [0,1,6, 0,6,7, 1,2,5, 1,5,6, 2,3,4, 2,4,5], "vertices": [)" +
                vertices + "]}";
        } else {
            attachment = R"({"width": 40, "height": 40})";
        }
        attachments += std::string(i ? ", " : "") + R"("s)" + std::to_string(i) +
                       R"(": {"part": )" + attachment + "}";
        timelines += std::string(i ? ", " : "") + "\"" + bone + R"(": {"rotate": [
            {"angle": 0, "curve": 0.25, "c2": 0.1, "c3": 0.25, "c4": 1},
            {"time": 0.5, "angle": 20, "curve": 0.25, "c2": 0.1, "c3": 0.25, "c4": 1},
            {"time": 1, "angle": 0}]})";
    }
    return R"({"skeleton": {"spine": "3.8.99"}, "bones": [)" + bones + R"(], "slots": [)" + slots +
           R"(], "skins": [{"name": "default", "attachments": {)" + attachments +
           R"(}}], "animations": {"walk": {"bones": {"root": {"translate": [{"x": 0}, {"time": 1, "x": 30}]}, )" +
           timelines +
           R"(}, "slots": {"s1": {"color": [{"color": "ffffffff"}, {"time": 1, "color": "ff000080"}]}}}}})";
}

// The bench skeleton with a two-bone IK chain at its tip reaching for a target that the
// animation moves, a transform constraint making a middle bone follow an earlier one, and
// deform keys waving every mesh
std::string constrainedSkeleton() {
    nlohmann::json root = nlohmann::json::parse(benchSkeleton());
    root["bones"].push_back({{"name", "target"}, {"parent", "root"}, {"x", 150}, {"y", 60}});
    const std::string last = "b" + std::to_string(kSlots - 1);
    const std::string beforeLast = "b" + std::to_string(kSlots - 2);
    root["ik"] = {{{"name", "reach"},
                   {"bones", {beforeLast, last}},
                   {"target", "target"},
                   {"bendPositive", false},
                   {"softness", 4}}};
    root["transform"] = {{{"name", "follow"},
                          {"order", 1},
                          {"bones", {"b7"}},
                          {"target", "b3"},
                          {"rotateMix", 0.5},
                          {"translateMix", 0},
                          {"scaleMix", 0},
                          {"shearMix", 0}}};
    nlohmann::json& walk = root["animations"]["walk"];
    walk["bones"]["target"]["translate"] = {{{"x", 0}, {"y", 0}},
                                            {{"time", 0.5}, {"x", -40}, {"y", 30}},
                                            {{"time", 1}, {"x", 0}, {"y", 0}}};
    // Weighted meshes: two numbers per influence, eight vertices of two influences
    nlohmann::json deform;
    for (int i = 0; i < kSlots; i += kMeshEvery) {
        std::vector<float> wave(32);
        for (size_t k = 0; k < wave.size(); ++k) wave[k] = float(k % 5) - 2;
        deform["s" + std::to_string(i)]["part"] = {
            {{"curve", 0.25}, {"c2", 0.1}, {"c3", 0.25}, {"c4", 1}},
            {{"time", 0.5}, {"vertices", wave}},
            {{"time", 1}}};
    }
    walk["deform"]["default"] = deform;
    return root.dump();
}

std::shared_ptr<SkeletonData> readSkeleton(const std::string& json) {
    return SkeletonJson::read(json, "bench.json", Atlas::parse(kAtlas, "bench.atlas"), 1);
}

class SkeletonsOnStage {
public:
    explicit SkeletonsOnStage(const std::string& json = benchSkeleton(), int count = kSkeletons) {
        auto data = readSkeleton(json);
        for (int i = 0; i < count; ++i) {
            SkeletonNode* node = SkeletonNode::createWithData(data);
            node->retain();
            node->setPosition(80.0f * i, 300);
            node->setAnimation(0, "walk", true);
            // Not all in step
            node->update(0.07f * i);
            nodes_.push_back(node);
        }
        AutoreleasePool::current().drain();
    }
    ~SkeletonsOnStage() {
        for (SkeletonNode* node : nodes_) node->release();
    }

    void update() {
        for (SkeletonNode* node : nodes_) node->update(1 / 60.0f);
    }
    const DrawList& draw() {
        list_.clear();
        queue_.clear();
        DrawContext context(list_, {1024, 768});
        for (SkeletonNode* node : nodes_) node->visit(queue_, Mat4::identity(), Color4F{});
        for (const DrawItem& item : queue_.items()) item.node->draw(context, item);
        return list_;
    }

private:
    std::vector<SkeletonNode*> nodes_;
    DrawList list_;
    DrawQueue queue_;
};

void BM_SkeletonUpdate(benchmark::State& state) {
    SkeletonsOnStage stage;
    for (auto _ : state) stage.update();
}
BENCHMARK(BM_SkeletonUpdate);

void BM_SkeletonDrawList(benchmark::State& state) {
    SkeletonsOnStage stage;
    for (auto _ : state) benchmark::DoNotOptimize(stage.draw().vertices().data());
}
BENCHMARK(BM_SkeletonDrawList);

void BM_SkeletonFrame(benchmark::State& state) {
    SkeletonsOnStage stage;
    size_t triangles = 0;
    for (auto _ : state) {
        stage.update();
        triangles = stage.draw().indices().size() / 3;
    }
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_SkeletonFrame);

void BM_ConstrainedDeformedSkeletonFrame(benchmark::State& state) {
    SkeletonsOnStage stage(constrainedSkeleton());
    for (auto _ : state) {
        stage.update();
        benchmark::DoNotOptimize(stage.draw().indices().data());
    }
}
BENCHMARK(BM_ConstrainedDeformedSkeletonFrame);

// Reading a file, bezier curves sampled once here rather than solved every frame
void BM_SkeletonRead(benchmark::State& state) {
    const std::string json = state.range(0) ? constrainedSkeleton() : benchSkeleton();
    for (auto _ : state) benchmark::DoNotOptimize(readSkeleton(json).get());
}
BENCHMARK(BM_SkeletonRead)->Arg(0)->Arg(1);

// A chain of bones, each the child of the one before, as short as a file writes them
std::string manyBones(int count) {
    nlohmann::json bones = nlohmann::json::array({{{"name", "b0"}}});
    for (int i = 1; i < count; ++i)
        bones.push_back(
            {{"name", "b" + std::to_string(i)}, {"parent", "b" + std::to_string(i - 1)}});
    return nlohmann::json{{"skeleton", {{"spine", "3.8.99"}}}, {"bones", bones}}.dump();
}

void BM_ManyBonesRead(benchmark::State& state) {
    const std::string json = manyBones(int(state.range(0)));
    size_t bones = 0;
    for (auto _ : state) bones = readSkeleton(json)->bones.size();
    state.counters["bytes"] = double(json.size());
    state.counters["bones"] = double(bones);
}
BENCHMARK(BM_ManyBonesRead)->Arg(10000)->Arg(110000)->Unit(benchmark::kMillisecond);

// A star-shaped (concave) clipping polygon of so many points over a mesh of so many triangles,
// a 64 x 64 grid of vertices whose triangles repeat as often as needed, all under the polygon
std::string clippedSkeleton(int points, int triangles) {
    using Json = nlohmann::json;
    constexpr int kGrid = 64;
    std::vector<float> polygon, uvs, vertices;
    for (int i = 0; i < points; ++i) {
        const float angle = 6.2831853f * float(i) / float(points);
        const float radius = i % 2 ? 60.0f : 120.0f;
        polygon.push_back(radius * std::cos(angle));
        polygon.push_back(radius * std::sin(angle));
    }
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) {
            uvs.push_back(float(x) / (kGrid - 1));
            uvs.push_back(float(y) / (kGrid - 1));
            vertices.push_back(-100 + 200.0f * float(x) / (kGrid - 1));
            vertices.push_back(-100 + 200.0f * float(y) / (kGrid - 1));
        }
    std::vector<int> indices;
    for (int t = 0; int(indices.size()) < 3 * triangles; ++t) {
        const int cell = (t / 2) % ((kGrid - 1) * (kGrid - 1));
        const int corner = cell / (kGrid - 1) * kGrid + cell % (kGrid - 1);
        if (t % 2 == 0)
            indices.insert(indices.end(), {corner, corner + 1, corner + kGrid + 1});
        else
            indices.insert(indices.end(), {corner, corner + kGrid + 1, corner + kGrid});
    }
    Json clip = {
        {"type", "clipping"}, {"end", "mesh"}, {"vertexCount", points}, {"vertices", polygon}};
    Json mesh = {{"type", "mesh"}, {"uvs", uvs}, {"vertices", vertices}, {"triangles", indices}};
    return Json{
        {"skeleton", {{"spine", "3.8.99"}}},
        {"bones", Json::array({{{"name", "root"}}})},
        {"slots", Json::array({{{"name", "clip"}, {"bone", "root"}, {"attachment", "clip"}},
                               {{"name", "mesh"}, {"bone", "root"}, {"attachment", "part"}}})},
        {"skins", Json::array({{{"name", "default"},
                                {"attachments",
                                 {{"clip", {{"clip", clip}}}, {"mesh", {{"part", mesh}}}}}}})},
        {"animations",
         {{"walk",
           {{"bones",
             {{"root",
               {{"rotate", Json::array({{{"angle", 0}}, {{"time", 1}, {"angle", 30}}})}}}}}}}}}}
        .dump();
}

// One skeleton a frame: at the limits (the most points, or the most triangles for few points),
// and the case the limits refuse (a polygon of 4,000 points over 16,000 triangles)
void BM_ClippedSkeletonFrame(benchmark::State& state) {
    SkeletonsOnStage stage(clippedSkeleton(int(state.range(0)), int(state.range(1))), 1);
    size_t triangles = 0;
    for (auto _ : state) {
        stage.update();
        triangles = stage.draw().indices().size() / 3;
    }
    state.counters["drawn_triangles"] = double(triangles);
}
BENCHMARK(BM_ClippedSkeletonFrame)
    ->Args({int(limits::kClippingPoints), int(limits::kClippingWork / limits::kClippingPoints)})
    ->Args({8, int(limits::kClippingWork / 8)})
    ->Args({3, int(limits::kClippingWork / 3)})
    ->Args({4000, 16000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
