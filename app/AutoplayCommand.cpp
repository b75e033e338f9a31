#include "app/AutoplayCommand.h"

#include <fmt/format.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "app/AppOptions.h"
#include "app/ExitCode.h"
#include "app/GameBoot.h"
#include "app/QuitSignals.h"
#include "app/ScratchFolder.h"
#include "app/WholeNumberOption.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "game/tools/AutoPlayer.h"
#include "scenes/SceneList.h"
#include "scenes/Services.h"

namespace app {
namespace {

// More fights than any run needs; also keeps a typo from running for days.
constexpr int kMostFights = 1000000;

// Wall-clock time between two redraws of the progress line: often enough to watch, rarely
// enough that the terminal does not slow the run down.
constexpr std::chrono::milliseconds kProgressInterval{100};
// The longest the run waits for the analytics service while the loading screen starts it: the
// bot's fights are the curve a designer reads back.
constexpr std::chrono::seconds kAnalyticsWait{10};

// Waits without stepping the world, so the run's frames do not depend on how long the service
// took: the loading screen finds it ready at its next frame.
void WaitForAnalytics() {
    const auto giveUp = std::chrono::steady_clock::now() + kAnalyticsWait;
    while (scenes::AnalyticsStarting() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Print(const AutoPlayer::Fight& fight, bool json, std::ostream& out) {
    const char* result = fight.won ? "win" : "lose";
    const char* mode = fight.draw ? "draw" : "battle";
    if (json)
        out << fmt::format(
            "{{\"level\":{},\"mode\":\"{}\",\"result\":\"{}\",\"gold\":{},\"board\":\"{}\","
            "\"frames\":{}}}\n",
            fight.level, mode, result, fight.gold, fight.board, fight.frames);
    else
        out << fmt::format("level: {}  mode: {}  result: {}  gold: {}  board: {}  frames: {}\n",
                           fight.level, mode, result, fight.gold, fight.board, fight.frames);
    out.flush();
}

// The last line: what the advertisements took of the run.
void PrintSummary(const AutoPlayer::AdTally& ads, bool json, std::ostream& out) {
    if (json)
        out << fmt::format("{{\"ads_shown\":{},\"rewards\":{},\"ad_seconds\":{:.1f}}}\n", ads.shown,
                           ads.rewards, ads.seconds);
    else
        out << fmt::format("ads shown: {}  rewards: {}  seconds in ads: {:.1f}\n", ads.shown,
                           ads.rewards, ads.seconds);
    out.flush();
}

// A line at the bottom of a terminal that shows how far the bot has come, rewritten in place.
// Only on a terminal: piped or JSON output stays exactly one line per fight.
class ProgressLine {
public:
    ProgressLine(std::ostream& out, bool shown) : out_(out), shown_(shown) {}

    // Redraws the line, unless it was drawn a moment ago.
    void Show(const AutoPlayer& bot, int wanted, std::uint64_t frame) {
        const auto now = std::chrono::steady_clock::now();
        if (!shown_ || now < next_)
            return;
        next_ = now + kProgressInterval;
        out_ << fmt::format("\r\033[Kfight {} of {}: level {}, {}, frame {}",
                            bot.Fights().size() + 1, wanted, bot.Level(), bot.Activity(), frame)
             << std::flush;
    }
    // Removes the line, so a fight's line can take its place.
    void Clear() {
        if (shown_)
            out_ << "\r\033[K" << std::flush;
    }

private:
    std::ostream& out_;
    bool shown_;
    std::chrono::steady_clock::time_point next_{};
};

// True when `out` is this process's standard output and that is a terminal.
bool IsTerminal(const std::ostream& out) {
    return &out == &std::cout && isatty(STDOUT_FILENO) == 1;
}

}  // namespace

void AutoplayCommand::AddOptions(CLI::App& subcommand) {
    AddWholeNumberOption(subcommand, "--levels", levels_, 1, kMostFights,
                         "Fights to play; a lost fight replays its level")
        ->type_name("N")
        ->required();
    AddWholeNumberOption(subcommand, "--seed", seed_, std::uint64_t{0},
                         std::numeric_limits<std::uint64_t>::max(),
                         "Seed of the game's randomness (default: 1)")
        ->type_name("S");
    subcommand
        .add_option("--bonus", bonus_,
                    "Answer to a bonus-level offer: decline (default) or accept, which plays it")
        ->type_name("accept|decline")
        ->transform(CLI::CheckedTransformer(std::map<std::string, AutoPlayer::Bonus>{
            {"accept", AutoPlayer::Bonus::Accept}, {"decline", AutoPlayer::Bonus::Decline}}));
    subcommand
        .add_option("--ads", ads_,
                    "Advertisements: skip (default) closes them, watch takes the rewarded videos "
                    "and sits through every one")
        ->type_name("watch|skip")
        ->transform(CLI::CheckedTransformer(std::map<std::string, AutoPlayer::Ads>{
            {"watch", AutoPlayer::Ads::Watch}, {"skip", AutoPlayer::Ads::Skip}}));
    subcommand.add_flag("--json", json_, "Print one JSON object per fight");
}

int AutoplayCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // The folders are those of --data-dir, or else a fresh temporary one, never the player's.
    std::optional<ScratchFolder> scratch;
    if (!options.dataDirGiven && scratch.emplace().Path().empty()) {
        err << "fuzzbolt: autoplay: cannot make a temporary data folder\n";
        return kExitUsageError;
    }
    const AppOptions folders = scratch ? scratch->Isolate(options) : options;
    if (!GameBoot::PrepareFolders(folders, err))
        return kExitUsageError;
    const QuitSignals signals;
    const std::unique_ptr<engine::World> world = GameBoot::StartHeadless(folders, err);
    if (!world)
        return kExitBrokenContent;
    world->GetService<engine::Random>().Seed(seed_);
    world->LoadScene(scenes::kLoadingScene);

    AutoPlayer bot(*world, levels_, bonus_, ads_);
    ProgressLine progress(out, !json_ && IsTerminal(out));
    bot.onFightDone.AddListener([&](const AutoPlayer::Fight& fight) {
        progress.Clear();
        Print(fight, json_, out);
    });
    bool analyticsAwaited = false;
    while (!bot.Done() && !bot.Stuck() && !signals.Received()) {
        if (!analyticsAwaited && bot.Level() == 0 && scenes::AnalyticsStarting()) {
            WaitForAnalytics();
            analyticsAwaited = true;
        }
        bot.Step();
        world->Step();
        progress.Show(bot, levels_, world->GetTime().FrameCount());
    }
    progress.Clear();
    PrintSummary(bot.Tally(), json_, out);
    if (signals.Received()) {
        world->Quit();
        return signals.ExitCode();
    }
    const bool stuck = !bot.Done();
    if (stuck)
        err << fmt::format(
            "fuzzbolt: autoplay: level {} has not led to the next scene after {} seconds\n",
            bot.Level(), AutoPlayer::kStuckSeconds);
    world->Quit();
    return GameBoot::ExitCode(stuck ? kExitFightTimeout : kExitOk, folders, err);
}

}  // namespace app
