#include <benchmark/benchmark.h>

#include <unistd.h>
#include <valgrind/callgrind.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/ApplicationStart.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/MergeChamp.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "platform/FrameTimes.h"
#include "platform/GameWindow.h"
#include "platform/PictureFile.h"
#include "platform/SceneDrawList.h"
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

// The game in a 540x960 window from a scene's load onwards: the battle scene at a level, or the
// loading scene that starts the game. Its clock steps 1/60 s a frame, however long the frame
// took, so each run draws the same frames.
class WindowedPlay {
public:
    WindowedPlay(int level, const std::string& playerBoard, std::string& error,
                 int scene = scenes::kMainScene, engine::WorldConfig config = {}) {
        auto session = platform::SdlSession::Start(error);
        if (session)
            window_ = platform::GameWindow::Open({{540, 960}, false, false, {}}, error);
        if (!window_)
            return;
        session_ = std::move(session);
        engine::Log::SetEnabled(false);
        world_ = std::make_unique<engine::World>(std::move(config));
        Orvane::ApplicationStart::OnStartBeforeSceneLoad(*world_);
        scenes::SetUpGame(*world_, FUZZBOLT_SOURCE_CONTENT_DIR, error);
        window_->ApplyScreen(*world_);
        world_->AddFrameHook(engine::FramePhase::Render, [this] { window_->Draw(*world_); });
        Kelm::SaveLoad::SaveFile().curGameLevel = level;
        Kelm::SaveLoad::SaveFile().player_board = playerBoard;
        world_->LoadScene(scene);
        Frame();
        firstFrameMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
                .count();
        Frame();
    }
    ~WindowedPlay() {
        world_.reset();
        engine::Log::SetEnabled(true);
    }
    bool Ready() const { return world_ != nullptr; }
    // One whole frame: the world's step, the drawing and showing it; its time in seconds.
    double Frame() {
        const auto start = std::chrono::steady_clock::now();
        world_->Step();
        const auto stepped = std::chrono::steady_clock::now();
        window_->Present();
        stepSeconds_ = std::chrono::duration<double>(stepped - start).count();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Of the last frame, the seconds of its step: the main thread's work of the game's update
    // and of the drawing calls. The rest of the frame was the wait to show it, while Mesa's
    // threads rasterised it and the picture went to the display.
    double StepSeconds() const { return stepSeconds_; }
    void FramesUntil(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most && !done(); ++i)
            Frame();
    }
    // One more frame, written to `path` as PNG.
    void Screenshot(const std::filesystem::path& path) {
        world_->Step();
        const platform::Picture picture = window_->ReadPicture();
        window_->Present();
        std::string error;
        if (!platform::PictureFile::WritePng(picture, path, error))
            engine::Log::Warning(error);
    }
    GPMerge& Mode() { return *world_->FindObjectOfType<GPMerge>(); }
    engine::World& World() { return *world_; }
    double FirstFrameMs() const { return firstFrameMs_; }

private:
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::unique_ptr<platform::SdlSession> session_;
    std::unique_ptr<platform::GameWindow> window_;
    std::unique_ptr<engine::World> world_;
    double firstFrameMs_ = 0;
    double stepSeconds_ = 0;
};

// The measured frames whose instructions callgrind counts, FROM up to TO (the first frame is 0,
// TO is not among them), from FUZZBOLT_BENCH_COUNT="FROM,TO": bench/window-instructions runs the
// benchmark under `valgrind --tool=callgrind --instr-atstart=no`, and the frames in between are
// the only ones instrumented. Unset, no frame is counted; outside valgrind the requests do nothing.
struct CountedFrames {
    int from = -1;
    int to = -1;
};

// False, with the reason in `error`, when FUZZBOLT_BENCH_COUNT is set to anything but two frame
// numbers FROM < TO within the benchmark's `frames`.
bool ReadCountedFrames(int frames, CountedFrames& counted, std::string& error) {
    const char* value = std::getenv("FUZZBOLT_BENCH_COUNT");
    if (!value)
        return true;
    const auto number = [](std::string_view text, int& out) {
        const char* end = text.data() + text.size();
        const auto [last, failed] = std::from_chars(text.data(), end, out);
        return failed == std::errc{} && last == end;
    };
    const std::string_view text(value);
    const auto comma = text.find(',');
    if (comma == std::string_view::npos || !number(text.substr(0, comma), counted.from) ||
        !number(text.substr(comma + 1), counted.to) || counted.from < 0 ||
        counted.to <= counted.from || counted.to > frames) {
        error = "FUZZBOLT_BENCH_COUNT is \"" + std::string(text) +
                "\", not FROM,TO with 0 <= FROM < TO <= " + std::to_string(frames);
        counted = {};
        return false;
    }
    return true;
}

// Times each iteration as one frame of the window and reports the percentiles, and those of
// the frames' steps (`step_ms_...`; the rest of a frame is the wait to show it). With
// FUZZBOLT_BENCH_SCREENSHOTS naming a folder, the frame after the last is written there as
// `<screen>.png`, to see what was measured. With frames to count (above), the benchmark ends
// after the last of them and is reported skipped, with no times: a frame under valgrind takes
// far longer than in the window, and the frames left would only cost minutes.
void MeasureFrames(benchmark::State& state, WindowedPlay& play, const std::string& screen) {
    CountedFrames counted;
    std::string error;
    if (!ReadCountedFrames(static_cast<int>(state.max_iterations), counted, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::FrameTimes times, steps;
    int frame = 0;
    for (auto _ : state) {
        if (frame == counted.from)
            CALLGRIND_START_INSTRUMENTATION;
        const double took = play.Frame();
        state.SetIterationTime(took);
        times.Add(took * 1000.0);
        steps.Add(play.StepSeconds() * 1000.0);
        if (++frame == counted.to) {
            CALLGRIND_STOP_INSTRUMENTATION;
            state.SkipWithError(("counted frames " + std::to_string(counted.from) + " to " +
                                 std::to_string(counted.to) + " under callgrind")
                                    .c_str());
            break;
        }
    }
    if (state.error_occurred())
        return;
    state.counters["first_frame_ms"] = play.FirstFrameMs();
    state.counters["p50_ms"] = times.Percentile(0.5);
    state.counters["p95_ms"] = times.Percentile(0.95);
    state.counters["p99_ms"] = times.Percentile(0.99);
    state.counters["step_ms_p50"] = steps.Percentile(0.5);
    state.counters["step_ms_p95"] = steps.Percentile(0.95);
    state.SetLabel(times.Report());
    if (const char* folder = std::getenv("FUZZBOLT_BENCH_SCREENSHOTS"))
        play.Screenshot(std::filesystem::path(folder) / (screen + ".png"));
}

// The game in the window at a level, or nothing when no window opens (the benchmark is skipped).
std::unique_ptr<WindowedPlay> Play(benchmark::State& state, int level, const std::string& board) {
    std::string error;
    auto play = std::make_unique<WindowedPlay>(level, board, error);
    if (play->Ready())
        return play;
    state.SkipWithError(("no window: " + error).c_str());
    return nullptr;
}

// Screens of real play, each one whole frame per iteration in a 540x960 window (needs a display:
// run bench/window-frames, which brings its own). The board while the player arranges, with the
// HUD and the shop.
void BM_WindowBoard(benchmark::State& state) {
    if (auto play = Play(state, 21, FullBoard(3)))
        MeasureFrames(state, *play, "board");
}
BENCHMARK(BM_WindowBoard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The new-scenery pop-up of every tenth level over the board: the dimmed cover and its panel.
void BM_WindowPopup(benchmark::State& state) {
    if (auto play = Play(state, 20, FullBoard(3)))
        MeasureFrames(state, *play, "popup");
}
BENCHMARK(BM_WindowPopup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// A real fight of fifteen a side from its start: walking, blows, shots, trails, deaths, and the
// camera following. Champions are tough enough that the fight outlasts the frames measured.
void BM_WindowFight(benchmark::State& state) {
    auto play = Play(state, 21, FullBoard(3));
    if (!play)
        return;
    GPMerge& mode = play->Mode();
    mode.enemyBoard->DeserializePositioning(FullBoard(2));
    play->Frame();
    play->Frame();
    GPExecutor::Instance()->StartGame();
    MeasureFrames(state, *play, "fight");
    state.counters["fighters_left"] = static_cast<double>(mode.allChamps.size());
}
BENCHMARK(BM_WindowFight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(900);

// The result panel after a won fight, its wheel turning over the victory dance.
void BM_WindowResult(benchmark::State& state) {
    auto play = Play(state, 21, FullBoard(12));
    if (!play)
        return;
    GPExecutor::Instance()->StartGame();
    const UIResult& panel = *UIManager::Instance()->winResult;
    play->FramesUntil([&] { return panel.GetSceneObject().IsActiveSelf(); }, 60 * 120);
    if (!panel.GetSceneObject().IsActiveSelf()) {
        state.SkipWithError("the fight was not won");
        return;
    }
    MeasureFrames(state, *play, "result");
}
BENCHMARK(BM_WindowResult)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The loading screen from its first frame while its bar fills (the services starting, the
// battle scene loading behind it), for a player who answered the consent question before; then
// the one frame that builds the battle scene as the bar is full.
void BM_WindowLoading(benchmark::State& state) {
    char folder[] = "/tmp/fuzzbolt-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary data folder");
        return;
    }
    engine::WorldConfig config;
    config.dataDir = folder;
    config.settingsFile = std::filesystem::path(folder) / "settings.json";
    std::ofstream(config.settingsFile)
        << R"({"ACCEPT_CONSENT":{"int":0},"CAN_SHOW_CONSENT":{"int":1}})";
    // The start-up sequence switches the log on; only its errors would matter here.
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    std::string error;
    {
        WindowedPlay play(0, "", error, scenes::kLoadingScene, std::move(config));
        if (play.Ready()) {
            MeasureFrames(state, play, "loading");
            if (!state.error_occurred()) {
                double last = 0;
                for (int i = 0; i < 60 * 10 && !play.World().FindObjectOfType<GPMerge>(); ++i)
                    last = play.Frame();
                state.counters["activation_ms"] = last * 1000.0;
            }
        } else {
            state.SkipWithError(("no window: " + error).c_str());
        }
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WindowLoading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(140);

// One iteration gathers what the window draws of a frame of a fight of fifteen a side, in the
// thick of it (everybody posed, bars and labels up, shots and effects in the air), without a
// window: the main thread's share of a frame before any vertex is built.
void BM_GatherFightScene(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    auto world = std::make_unique<engine::World>();
    std::string error;
    scenes::SetUpGame(*world, FUZZBOLT_SOURCE_CONTENT_DIR, error);
    Kelm::SaveLoad::SaveFile().curGameLevel = 21;
    Kelm::SaveLoad::SaveFile().player_board = FullBoard(3);
    world->LoadScene(scenes::kMainScene);
    GPMerge& mode = *world->FindObjectOfType<GPMerge>();
    world->Step(2);
    mode.enemyBoard->DeserializePositioning(FullBoard(2));
    world->Step(2);
    GPExecutor::Instance()->StartGame();
    for (const auto& champion : mode.allChamps)
        champion->currHP = 1'000'000'000;
    world->Step(240);
    platform::SceneDrawList list;
    for (auto _ : state) {
        list.Collect(*world);
        benchmark::DoNotOptimize(list.Meshes().data());
    }
    state.counters["meshes"] = static_cast<double>(list.Meshes().size());
    state.counters["widgets"] = static_cast<double>(list.Widgets().size());
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_GatherFightScene)->Unit(benchmark::kMicrosecond);

}  // namespace
