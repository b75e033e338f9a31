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
#include "platform/FrameTimes.h"
#include "platform/GameWindow.h"
#include "platform/SdlSession.h"
#include "scenes/GameSetup.h"
#include "scenes/SceneList.h"

namespace {

// Full boards of mixed lines and levels, so both silhouettes and several sizes are on screen.
std::string FullBoard(int firstLevel) {
    std::string board;
    for (int slot = 0; slot < 15; ++slot) {
        const int level = firstLevel + slot % 4;
        board += (slot % 3 == 0 ? '1' : '0');
        board += static_cast<char>('0' + level / 10);
        board += static_cast<char>('0' + level % 10);
    }
    return board;
}

// One iteration is one whole frame in a 540x960 window: the world's step with the fight of two
// full boards (kept from dying, so walking, blows, shots and trails go on), the drawing of the
// scene, its effects and the HUD, and showing it. Needs a display (run bench/window-frames,
// which brings its own); the time to the first frame and the frame-time percentiles are
// reported as counters.
void BM_WindowBattleFrame(benchmark::State& state) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    auto session = platform::SdlSession::Start(error);
    std::unique_ptr<platform::GameWindow> window;
    if (session)
        window = platform::GameWindow::Open({{540, 960}, false, false, {}}, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    engine::Log::SetEnabled(false);
    {
        auto world = std::make_unique<engine::World>();
        scenes::SetUpGame(*world, FUZZBOLT_SOURCE_CONTENT_DIR, error);
        window->ApplyScreen(*world);
        world->AddFrameHook(engine::FramePhase::Render, [&] { window->Draw(*world); });
        Kelm::SaveLoad::SaveFile().curGameLevel = 21;  // not a tenth level: no scenery pop-up
        Kelm::SaveLoad::SaveFile().player_board = FullBoard(3);
        world->LoadScene(scenes::kMainScene);
        world->Step();
        window->Present();
        const double firstFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        GPMerge& mode = *world->FindObjectOfType<GPMerge>();
        mode.isTest = true;
        mode.testGLD = FullBoard(2);
        world->Step();
        GPExecutor::Instance()->StartGame();
        for (const auto& champion : mode.allChamps)
            champion->currHP = 1'000'000'000;
        for (int i = 0; i < 240; ++i) {  // into the thick of it
            world->Step();
            window->Present();
        }
        platform::FrameTimes times;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            world->Step();
            window->Present();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            times.Add(took.count() * 1000.0);
        }
        state.counters["first_frame_ms"] = firstFrameMs;
        state.counters["p50_ms"] = times.Percentile(0.5);
        state.counters["p95_ms"] = times.Percentile(0.95);
        state.counters["p99_ms"] = times.Percentile(0.99);
        state.counters["projectiles"] = static_cast<double>(mode.allProjectiles.size());
        state.SetLabel(times.Report());
    }
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_WindowBattleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
