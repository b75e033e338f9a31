#include <benchmark/benchmark.h>

#include <string>

#include "engine/World.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "tests/game/gameplay/FighterFixture.h"

namespace {

constexpr float kSideDistance = 6.f;  // each side stands this far from the middle
constexpr float kSpacing = 2.f;

// Two equal sides, melee and ranged in turn, facing each other across the middle. Health is
// out of reach, so the fight never ends and every frame has walking, blows and shots.
fight_testing::SimpleBattle& BuildFight(engine::World& world, int fighters) {
    ChampionData& melee = fight_testing::MakeData(
        world, "Melee", {.hp = 1'000'000'000, .damage = 1, .atkRange = 1.5f, .atkSpeed = 100.f});
    ChampionData& ranged = fight_testing::MakeData(
        world, "Ranged",
        {.hp = 1'000'000'000, .damage = 1, .atkRange = 5.f, .atkSpeed = 80.f, .moveSpeed = 1.5f});
    const auto arrow =
        fight_testing::ProjectileTemplate("Arrow", {.flight = fight_testing::Flight::Parabola});
    const auto impact =
        fight_testing::ProjectileTemplate("Impact", {.flight = fight_testing::Flight::None});
    std::vector<Champion*> champs;
    for (int i = 0; i < fighters; ++i) {
        const int team = i % 2;
        const int rank = i / 2;
        const bool isRanged = rank % 2 == 1;
        fight_testing::FighterLook look;
        look.position = {(rank - fighters / 4) * kSpacing, 0.f,
                         team == 0 ? -kSideDistance : kSideDistance};
        look.ranged = isRanged;
        look.projectile = isRanged ? arrow : impact;
        champs.push_back(&fight_testing::BuildFighter(world, "Fighter " + std::to_string(i),
                                                      isRanged ? ranged : melee, look));
    }
    world.Step();  // first frames: health, pools, weapons
    // Made after the first frame: a battle with an empty side ends at its first pass.
    auto& battle = world.CreateObject("Battle").AddComponent<fight_testing::SimpleBattle>();
    for (std::size_t i = 0; i < champs.size(); ++i)
        battle.Join(*champs[i], static_cast<int>(i % 2));
    return battle;
}

// One iteration is one world frame of a running fight with N champions.
void BM_FightFrame(benchmark::State& state) {
    engine::World world;
    fight_testing::SimpleBattle& battle = BuildFight(world, static_cast<int>(state.range(0)));
    long hits = 0;
    for (const engine::Ref<Champion>& champ : battle.all)
        champ->onSufferDamage.AddListener([&hits](Champion&, int) { ++hits; });
    for (auto _ : state)
        world.Step();
    state.counters["hits/frame"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    state.counters["inFlight"] = static_cast<double>(battle.inFlight.size());
}
BENCHMARK(BM_FightFrame)->Arg(2)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
