#include "app/SimCommand.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "app/AppOptions.h"
#include "app/ExitCode.h"
#include "app/GameBoot.h"
#include "app/ScratchFolder.h"
#include "engine/World.h"
#include "scenes/FightRunner.h"

namespace app {
namespace {

// A board string: digits only, at most the 45 characters of 15 slots.
std::string CheckBoard(const std::string& text) {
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
    return "timeout";
}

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
    fight.add_option("--level", level_, "0-based level whose fight to run")
        ->check(CLI::NonNegativeNumber);
    CLI::Option* bonus =
        fight.add_option("--bonus", bonus_, "Bonus level record K (0-based) to run instead")
            ->type_name("K")
            ->check(CLI::NonNegativeNumber);
    fight.require_option(1);
    subcommand
        .add_option("--path", path_,
                    "Slots to draw through, in order (default: the longest path of the board)")
        ->type_name("SLOTS")
        ->delimiter(',')
        ->needs(bonus)
        ->check(CLI::Range(0, 14));
    subcommand.add_option("--player", player_, "The player's board (default: the starting board)")
        ->type_name("POS")
        ->check(CheckBoard)
        ->excludes(bonus);
    subcommand.add_option("--enemy", enemy_, "The enemy board (default: the level's entry)")
        ->type_name("POS")
        ->check(CheckBoard)
        ->excludes(bonus);
    subcommand.add_option("--seed", seed_, "Seed of the fight's randomness (default: 1)")
        ->check(CLI::NonNegativeNumber);
    subcommand.add_flag("--json", json_, "Print one JSON object");
}

int SimCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        err << "fuzzbolt: sim: cannot make a temporary data folder\n";
        return kExitUsageError;
    }
    const auto world = GameBoot::Start(scratch.Isolate(options), err);
    if (!world)
        return kExitBrokenContent;
    if (bonus_) {
        scenes::BonusSetup bonus;
        bonus.bonus = *bonus_;
        bonus.path = path_;
        bonus.seed = seed_;
        std::string error;
        const std::optional<scenes::FightReport> report =
            scenes::RunBonusFight(*world, bonus, error);
        if (!report) {
            err << "fuzzbolt: sim: " << error << "\n";
            return kExitUsageError;
        }
        Print(*report, true, json_, out);
        return report->result == scenes::FightReport::Result::Timeout ? kExitFightTimeout : kExitOk;
    }
    scenes::FightSetup setup;
    setup.level = level_;
    setup.playerBoard = player_;
    if (!enemy_.empty())
        setup.enemyBoard = enemy_;
    setup.seed = seed_;
    const scenes::FightReport report = scenes::RunFight(*world, setup);
    Print(report, false, json_, out);
    return report.result == scenes::FightReport::Result::Timeout ? kExitFightTimeout : kExitOk;
}

}  // namespace app
