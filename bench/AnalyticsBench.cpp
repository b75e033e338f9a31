#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <future>
#include <string>

#include "engine/Log.h"
#include "sdk/analytics/AnalyticsService.h"

namespace {

// A data folder of its own, removed afterwards.
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fuzzbolt-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// What the game writes at the end of a busy frame: a fight ends and the next level starts, so
// `events` level events with their parameters go to the database in one transaction.
void BM_AnalyticsFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    ScratchDataFolder folder;
    sdk::AnalyticsService::Options options;
    options.dataFolder = folder.Path();
    options.installId = sdk::AnalyticsService::NewId();
    sdk::AnalyticsService service(options);
    std::promise<sdk::DependencyStatus> checked;
    service.CheckDependencies([&](sdk::DependencyStatus status) { checked.set_value(status); });
    if (checked.get_future().get() != sdk::DependencyStatus::Available) {
        state.SkipWithError("the event store did not open");
        engine::Log::SetEnabled(true);
        return;
    }
    const int events = static_cast<int>(state.range(0));
    std::int64_t level = 0;
    for (auto _ : state) {
        for (int i = 0; i < events; ++i)
            service.LogEvent("level_engage",
                             {{"Level", level}, {"Result", std::string(i % 2 ? "Win" : "Lose")}});
        service.Flush();
        ++level;
    }
    state.SetItemsProcessed(state.iterations() * events);
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_AnalyticsFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
