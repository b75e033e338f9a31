#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/CharacterMover.h"
#include "engine/Collider.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace {

using engine::World;

// Walks back and forth through the crowd, so movers keep bumping into each other.
class Pacer : public engine::Behaviour {
public:
    explicit Pacer(float phase) : phase_(phase) {}

protected:
    void OnFrame() override {
        phase_ += 0.05f;
        GetSceneObject().GetComponent<engine::CharacterMover>()->Move(
            {std::sin(phase_) * 0.1f, 0.f, std::cos(phase_) * 0.1f});
    }

private:
    float phase_;
};

// A board's worth of pickable shapes: 50 colliders of all three kinds, some turned.
void BuildBoard(World& world) {
    for (int i = 0; i < 50; ++i) {
        engine::SceneObject& object = world.CreateObject("slot");
        object.GetTransform().SetPosition(
            {static_cast<float>(i % 10) * 1.5f, 0.f, static_cast<float>(i / 10) * 1.5f});
        object.GetTransform().SetEulerAngles({0.f, static_cast<float>(i) * 7.f, 0.f});
        if (i % 3 == 0)
            object.AddComponent<engine::BoxCollider>().SetSize({1.f, 0.2f, 1.f});
        else if (i % 3 == 1)
            object.AddComponent<engine::SphereCollider>();
        else
            object.AddComponent<engine::CapsuleCollider>();
    }
}

// One pointer ray per frame while dragging a champion across the board.
void BM_Raycast50Colliders(benchmark::State& state) {
    World world;
    BuildBoard(world);
    engine::Physics& physics = world.GetService<engine::Physics>();
    int ray = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(ray % 97) * 0.15f;
        const float z = static_cast<float>(ray % 41) * 0.15f;
        ++ray;
        benchmark::DoNotOptimize(physics.Raycast({{x, 10.f, z}, {0.f, -1.f, 0.f}}, 100.f));
    }
}
BENCHMARK(BM_Raycast50Colliders);

// A fight frame: 30 champions move with their capsules, then the next frame's contact step.
void BM_FrameWith30MovingCapsules(benchmark::State& state) {
    World world;
    for (int i = 0; i < 30; ++i) {
        engine::SceneObject& object = world.CreateObject("champion");
        object.GetTransform().SetPosition(
            {static_cast<float>(i % 6) * 1.1f, 0.f, static_cast<float>(i / 6) * 1.1f});
        object.AddComponent<engine::CharacterMover>();
        object.AddComponent<Pacer>(static_cast<float>(i));
    }
    for (auto _ : state)
        world.Step();
}
BENCHMARK(BM_FrameWith30MovingCapsules);

}  // namespace
