#include "app/AutoplayCommand.h"

#include <fmt/format.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

#include "app/AppOptions.h"
#include "app/ExitCode.h"
#include "app/GameBoot.h"
#include "app/ScratchFolder.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/tools/AutoPlayer.h"
#include "scenes/SceneList.h"

namespace app {
namespace {

// Frames between two redraws of the progress line.
constexpr std::uint64_t kProgressFrames = 30;

void Print(const AutoPlayer::Fight& fight, bool json, std::ostream& out) {
    const char* result = fight.won ? "win" : "lose";
    if (json)
        out << fmt::format(
            "{{\"level\":{},\"result\":\"{}\",\"gold\":{},\"board\":\"{}\",\"frames\":{}}}\n",
            fight.level, result, fight.gold, fight.board, fight.frames);
    else
        out << fmt::format("level: {}  result: {}  gold: {}  board: {}  frames: {}\n", fight.level,
                           result, fight.gold, fight.board, fight.frames);
    out.flush();
}

// A line at the bottom of a terminal that shows how far the bot has come, rewritten in place.
// Only on a terminal: piped or JSON output stays exactly one line per fight.
class ProgressLine {
public:
    ProgressLine(std::ostream& out, bool shown) : out_(out), shown_(shown) {}

    void Show(const AutoPlayer& bot, int wanted, std::uint64_t frame) {
        if (!shown_)
            return;
        out_ << fmt::format("\r\033[Kfight {} of {}: level {}, {}, frame {}",
                            bot.Fights().size() + 1, wanted,
                            Kelm::SaveLoad::SaveFile().curGameLevel + 1, bot.Activity(), frame)
             << std::flush;
    }
    void Clear() {
        if (shown_)
            out_ << "\r\033[K" << std::flush;
    }

private:
    std::ostream& out_;
    bool shown_;
};

// True when `out` is this process's standard output and that is a terminal.
bool IsTerminal(const std::ostream& out) {
    return &out == &std::cout && isatty(STDOUT_FILENO) == 1;
}

}  // namespace

void AutoplayCommand::AddOptions(CLI::App& subcommand) {
    subcommand.add_option("--levels", levels_, "Fights to play; a lost fight replays its level")
        ->type_name("N")
        ->required()
        ->check(CLI::PositiveNumber);
    subcommand.add_option("--seed", seed_, "Seed of the game's randomness (default: 1)")
        ->check(CLI::NonNegativeNumber);
    subcommand.add_flag("--json", json_, "Print one JSON object per fight");
}

int AutoplayCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // The folders are those of --data-dir, or else a fresh temporary one, never the player's.
    std::optional<ScratchFolder> scratch;
    if (!options.dataDirGiven && scratch.emplace().Path().empty()) {
        err << "fuzzbolt: autoplay: cannot make a temporary data folder\n";
        return kExitUsageError;
    }
    const std::unique_ptr<engine::World> world =
        GameBoot::Start(scratch ? scratch->Isolate(options) : options, err);
    if (!world)
        return kExitBrokenContent;
    world->GetService<engine::Random>().Seed(seed_);
    world->LoadScene(scenes::kMainScene);

    AutoPlayer bot(*world, levels_);
    ProgressLine progress(out, !json_ && IsTerminal(out));
    bot.onFightDone.AddListener([&](const AutoPlayer::Fight& fight) {
        progress.Clear();
        Print(fight, json_, out);
    });
    while (!bot.Done() && !bot.Stuck()) {
        bot.Step();
        world->Step();
        const std::uint64_t frame = world->GetTime().FrameCount();
        if (frame % kProgressFrames == 0)
            progress.Show(bot, levels_, frame);
    }
    progress.Clear();
    const bool stuck = !bot.Done();
    if (stuck)
        err << fmt::format(
            "fuzzbolt: autoplay: level {} has not led to the next scene after {} seconds\n",
            Kelm::SaveLoad::SaveFile().curGameLevel + 1, AutoPlayer::kStuckSeconds);
    world->Quit();
    return stuck ? kExitFightTimeout : kExitOk;
}

}  // namespace app
