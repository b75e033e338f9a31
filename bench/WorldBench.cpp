#include <benchmark/benchmark.h>

#include "engine/World.h"

namespace {

class Idle : public engine::Behaviour {
protected:
    void OnFrame() override {}
};

// One frame of the loop with 1,000 idle behaviours spread over a shallow hierarchy, the size
// of a busy battle scene (champions, their parts, the board and the HUD).
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count / 10; ++i) {
        engine::SceneObject& root = world.CreateObject("root");
        root.AddComponent<Idle>();
        for (int j = 0; j < 9; ++j)
            world.CreateObject("child", root).AddComponent<Idle>();
    }
    world.Step();
    for (auto _ : state)
        world.Step();
    state.SetItemsProcessed(state.iterations() * count);
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(1000);

}  // namespace
