#include "engine/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/World.h"

namespace {

constexpr int kTweens = 1000;

// A board's worth of objects: the frame cost without any tween, to subtract from the others.
void BM_WorldStep1000Objects(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kTweens; ++i)
        world.CreateObject("unit");
    for (auto _ : state)
        world.Step();
}
BENCHMARK(BM_WorldStep1000Objects);

// Every object moving at once (a full board walking); endless yoyos so none of them ends.
void BM_WorldStep1000MoveTweens(benchmark::State& state) {
    engine::World world;
    auto& tweens = world.GetService<engine::Tweens>();
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform& transform = world.CreateObject("unit").GetTransform();
        tweens.MoveTo(transform, glm::vec3(static_cast<float>(i), 1.f, 2.f), 1.f)
            .SetEase(engine::Ease::SineInOut)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state)
        world.Step();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_WorldStep1000MoveTweens);

// Generic value tweens (alpha, material floats, counters) go through std::function getters
// and setters and an update callback.
void BM_WorldStep1000FloatTweens(benchmark::State& state) {
    engine::World world;
    auto& tweens = world.GetService<engine::Tweens>();
    std::vector<float> values(kTweens, 0.f);
    int updates = 0;
    for (float& value : values) {
        tweens.FloatTo([&value] { return value; }, [&value](float v) { value = v; }, 1.f, 1.f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .OnUpdate([&updates] { ++updates; });
    }
    for (auto _ : state)
        world.Step();
    benchmark::DoNotOptimize(updates);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_WorldStep1000FloatTweens);

}  // namespace
