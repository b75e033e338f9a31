/*
 * Runs one fight without a window and prints its report as text or JSON. AddOptions has the parser
 * enforce which options go together, so Run can trust the combination it gets. Run starts a world
 * on a temporary folder, fills the setup for a level or a bonus record, hands it to the matching
 * runner and turns the outcome into an exit code. A quit signal reaches the runner through the
 * setup's stop callback.
 */
#include "app/SimCommand.h"

#include <CLI/CLI.hpp>

#include <limits>
#include <optional>
#include <ostream>

#include "app/AppOptions.h"
#include "app/ExitCode.h"
#include "app/GameBoot.h"
#include "app/QuitSignals.h"
#include "app/ScratchFolder.h"
#include "app/WholeNumberOption.h"
#include "engine/World.h"
#include "game/gameplay/GameFormula.h"
#include "scenes/FightRunner.h"

namespace app {
namespace {

// Bonus records are numbered by the game data; a number past them is refused once it is read.
constexpr int kMaxBonusRecord = 9999;

// A board string: digits only, at most the 45 characters of 15 slots.
std::string CheckBoard(const std::string& text) {
    // An empty result means the text is accepted. The length has an upper limit alone, so shorter
    // boards and an empty one pass.
    if (text.size() > 45)
        return "a board has at most 45 characters (15 slots of 3)";
    if (text.find_first_not_of("0123456789") != std::string::npos)
        return "a board holds digits only";
    return {};
}

const char* ResultName(scenes::FightReport::Result result) {
    switch (result) {
        case scenes::FightReport::Result::Win:
            return "win";
        case scenes::FightReport::Result::Lose:
            return "lose";
        case scenes::FightReport::Result::Timeout:
            return "timeout";
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can warn
    // when a new result is not handled above.
    return "timeout";
}

// The JSON is written by hand without escaping, which works because its one string comes from the
// fixed words of ResultName. The merged level appears in both formats for bonus runs alone.
void Print(const scenes::FightReport& report, bool bonus, bool json, std::ostream& out) {
    const char* result = ResultName(report.result);
    if (json) {
        out << "{\"result\":\"" << result << "\",\"level\":" << report.level
            << ",\"frames\":" << report.frames << ",\"game_seconds\":" << report.gameSeconds
            << ",\"damage_dealt\":" << report.damageDealt
            << ",\"damage_required\":" << report.damageRequired << ",\"earning\":" << report.earning
            << ",\"player_survivors\":" << report.playerSurvivors
            << ",\"enemy_survivors\":" << report.enemySurvivors;
        if (bonus)
            out << ",\"merged_level\":" << report.mergedLevel;
        out << "}\n";
        return;
    }
    out << "result: " << result << "\nlevel: " << report.level << "\nframes: " << report.frames
        << "\ngame_seconds: " << report.gameSeconds << "\ndamage_dealt: " << report.damageDealt
        << "\ndamage_required: " << report.damageRequired << "\nearning: " << report.earning
        << "\nplayer_survivors: " << report.playerSurvivors
        << "\nenemy_survivors: " << report.enemySurvivors << "\n";
    if (bonus)
        out << "merged_level: " << report.mergedLevel << "\n";
}

}  // namespace

void SimCommand::AddOptions(CLI::App& subcommand) {
    CLI::Option_group& fight = *subcommand.add_option_group("fight", "Which fight to run");
    AddWholeNumberOption(fight, "--level", level_, 0, GameFormula::maxGameLevel,
                         "0-based level whose fight to run")
        ->type_name("N");
    // The option itself is kept because record 0 is a valid choice: the number in bonus_ cannot
    // tell "--bonus 0" from no --bonus, but the option's count can.
    bonusOption_ = AddWholeNumberOption(fight, "--bonus", bonus_, 0, kMaxBonusRecord,
                                        "Bonus level record K (0-based) to run instead")
                       ->type_name("K");
    // Exactly one of --level and --bonus must be given, so Run can decide by looking at --bonus
    // alone.
    fight.require_option(1);
    subcommand
        .add_option("--path", path_,
                    "Slots to draw through, in order (default: the longest path of the board)")
        ->type_name("SLOTS")
        ->delimiter(',')
        ->needs(bonusOption_)
        ->check(CLI::Range(0, 14));
    subcommand.add_option("--player", player_, "The player's board (default: the starting board)")
        ->type_name("POS")
        ->check(CheckBoard)
        ->excludes(bonusOption_);
    subcommand.add_option("--enemy", enemy_, "The enemy board (default: the level's entry)")
        ->type_name("POS")
        ->check(CheckBoard)
        ->excludes(bonusOption_);
    AddWholeNumberOption(subcommand, "--seed", seed_, std::uint64_t{0},
                         std::numeric_limits<std::uint64_t>::max(),
                         "Seed of the fight's randomness (default: 1)")
        ->type_name("S");
    subcommand.add_flag("--json", json_, "Print one JSON object");
}

int SimCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // Declared before the world, so it is destroyed after it: the folder is removed once the world
    // is gone.
    ScratchFolder scratch;
    // This check has to come before Isolate. With an empty folder the isolated paths would be
    // plain "settings.json" and "gamesave.gd", relative to the working directory.
    if (scratch.Path().empty()) {
        err << "fuzzbolt: sim: cannot make a temporary data folder\n";
        return kExitUsageError;
    }
    const auto world = GameBoot::StartHeadless(scratch.Isolate(options), err);
    if (!world)
        return kExitBrokenContent;
    // Created after the world, so a signal during start-up still has its earlier effect, and the
    // earlier handlers are back before the world is destroyed.
    const QuitSignals signals;
    const auto stop = [&signals] { return signals.Received() != 0; };
    const bool bonus = bonusOption_->count() > 0;
    std::optional<scenes::FightReport> report;
    if (bonus) {
        scenes::BonusSetup setup;
        setup.bonus = bonus_;
        setup.path = path_;
        setup.seed = seed_;
        setup.stop = stop;
        std::string error;
        report = scenes::RunBonusFight(*world, setup, error);
        if (!report) {
            err << "fuzzbolt: sim: " << error << "\n";
            return kExitUsageError;
        }
    } else {
        scenes::FightSetup setup;
        setup.level = level_;
        setup.playerBoard = player_;
        // An empty board counts as not given and leaves the setup's enemy board unset by this
        // command.
        if (!enemy_.empty())
            setup.enemyBoard = enemy_;
        setup.seed = seed_;
        setup.stop = stop;
        report = scenes::RunFight(*world, setup);
    }
    // Checked before printing, so an interrupted fight shows no result. For SIGINT the exit code
    // is 128 + 2 = 130.
    if (signals.Received()) {
        world->Quit();
        return signals.ExitCode();
    }
    Print(*report, bonus, json_, out);
    // A lost fight is still a successful run; a timeout alone gets its own exit code.
    return report->result == scenes::FightReport::Result::Timeout ? kExitFightTimeout : kExitOk;
}

}  // namespace app
