#include "engine/Object.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/World.h"

namespace {

class Plain : public engine::Object {};

// Game code resolves weak handles everywhere (targets, boards, singletons).
void BM_ResolveHandle(benchmark::State& state) {
    Plain object;
    engine::Ref<Plain> handle(object);
    for (auto _ : state)
        benchmark::DoNotOptimize(handle.Get());
}
BENCHMARK(BM_ResolveHandle);

class Shape : public engine::Behaviour {};

// Building a hierarchy the size of a champion (a root and twenty shapes, each on a node of its
// own) in a construction scope, and removing it at the end of a frame, as boards do.
void BM_BuildAndRemoveChampionSizedHierarchy(benchmark::State& state) {
    constexpr int kShapes = 20;
    engine::Log::SetEnabled(false);
    engine::World world;
    for (auto _ : state) {
        engine::SceneObject* root = nullptr;
        {
            engine::World::ConstructionScope scope(world);
            root = &world.CreateObject("Champion");
            for (int i = 0; i < kShapes; ++i) {
                engine::SceneObject& node = world.CreateObject("Part", *root);
                world.CreateObject("Part Shape", node).AddComponent<Shape>();
            }
        }
        root->Destroy();
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * (1 + 2 * kShapes));
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_BuildAndRemoveChampionSizedHierarchy)->Unit(benchmark::kMicrosecond);

}  // namespace
