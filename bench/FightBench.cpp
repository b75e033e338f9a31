#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "scenes/FightRunner.h"
#include "scenes/GameSetup.h"
#include "scenes/SceneList.h"

namespace {

// The game as `sim` starts it: content, templates and scenes, on the fixed clock, drawn by nobody.
std::unique_ptr<engine::World> StartGame() {
    engine::Log::SetEnabled(false);
    auto world = std::make_unique<engine::World>();
    world->SetDrawn(false);
    std::string error;
    scenes::SetUpGame(*world, FUZZBOLT_SOURCE_CONTENT_DIR, error);
    return world;
}

// A board with its first n slots filled, melee and ranged champions of one level in turn.
std::string Board(int champions, int level) {
    std::string board(45, '0');
    for (int slot = 0; slot < champions; ++slot) {
        board[slot * 3] = slot % 2 == 0 ? '0' : '1';
        board[slot * 3 + 1] = static_cast<char>('0' + level / 10);
        board[slot * 3 + 2] = static_cast<char>('0' + level % 10);
    }
    return board;
}

// One iteration is one frame of the real battle mode with N fighters (half a side each), kept
// from dying so every frame has walking, blows, shots in flight and animation.
void BM_BattleFrame(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    auto world = StartGame();
    Kelm::SaveLoad::SaveFile().curGameLevel = 20;
    Kelm::SaveLoad::SaveFile().player_board = Board(fighters / 2, 5);
    world->LoadScene(scenes::kMainScene);
    GPMerge& mode = *world->FindObjectOfType<GPMerge>();
    mode.isTest = true;
    mode.testGLD = Board(fighters / 2, 5);
    world->Step(2);
    GPExecutor::Instance()->StartGame();
    for (const auto& champion : mode.allChamps)
        champion->currHP = 1'000'000'000;
    world->Step(240);  // into the thick of it: everybody in range, shots in the air
    for (auto _ : state)
        world->Step();
    state.counters["projectiles"] = static_cast<double>(mode.allProjectiles.size());
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_BattleFrame)->Arg(2)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

// One iteration is a frame of the fight `bench/fight-instructions` counts: `sim --level 20`,
// fifteen champions of level 6 a side (melee and ranged in turn), from the start button to the
// filled result panel. "frames_per_second" is the rate at which that fight runs headless.
void BM_FullBoardFightFrame(benchmark::State& state) {
    std::unique_ptr<engine::World> world;
    // A fresh game at the fight's start; the fight is fought again whenever it has ended.
    const auto restart = [&] {
        world.reset();
        world = StartGame();
        Kelm::SaveLoad::SaveFile().curGameLevel = 20;
        Kelm::SaveLoad::SaveFile().player_board = Board(15, 6);
        world->LoadScene(scenes::kMainScene);
        GPMerge& mode = *world->FindObjectOfType<GPMerge>();
        mode.isTest = true;
        mode.testGLD = Board(15, 6);
        world->Step(2);
        GPExecutor::Instance()->StartGame();
        return &mode;
    };
    GPMerge* mode = restart();
    for (auto _ : state) {
        if (!mode->IsGameStared()) {
            state.PauseTiming();
            mode = restart();
            state.ResumeTiming();
        }
        world->Step();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_FullBoardFightFrame)->Unit(benchmark::kMicrosecond);

// One iteration is a whole fight of fifteen against fifteen, from the start button to the
// filled result panel; "speedup" is simulated game time over the wall time it took.
void BM_WholeFight15v15(benchmark::State& state) {
    double simulated = 0;
    double wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = StartGame();
        scenes::FightSetup setup;
        setup.level = 20;
        setup.playerBoard = Board(15, 6);
        setup.enemyBoard = Board(15, 6);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const scenes::FightReport report = scenes::RunFight(*world, setup);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += report.gameSeconds;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["speedup"] = simulated / wall;
    state.counters["game_seconds"] = simulated / static_cast<double>(state.iterations());
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_WholeFight15v15)->Unit(benchmark::kMillisecond);

}  // namespace
