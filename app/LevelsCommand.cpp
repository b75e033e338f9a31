/*
 * Inspects the level list: it validates it, estimates or compares its boards, or measures by
 * fighting how strong a player must be. AddOptions keeps pointers to the subcommands and to two
 * options, and Run asks them what was parsed, so it must follow parsing. The content is loaded
 * into a short-lived world for each action; the strength action takes only the level count from it
 * and fights after that world is gone. The printers write either a table or JSON from the same
 * values.
 */
#include "app/LevelsCommand.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "app/ExitCode.h"
#include "app/GameBoot.h"
#include "app/ProgressBar.h"
#include "app/QuitSignals.h"
#include "app/StrengthPlot.h"
#include "app/StrengthRun.h"
#include "app/TextTable.h"
#include "app/WholeNumberOption.h"
#include "app/WorkerPool.h"
#include "engine/Files.h"
#include "engine/World.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/GameFormula.h"
#include "game/tools/DuplicateReport.h"
#include "game/tools/LevelPower.h"

namespace app {
namespace {

// More seeds than any estimate needs; also keeps a typo from fighting for days.
constexpr int kMostSeeds = 1000;
// Far more workers than cores on any machine this runs on.
constexpr int kMostWorkers = 256;

// Reads the last entry of each line's upgrade tree for its top level, so a tree must hold at least
// one entry by the time this runs.
void PrintSummary(const GameDatabase& db, const std::filesystem::path& folder, std::ostream& out) {
    out << "Content in " << folder.string() << " is valid.\n";
    out << "levels: " << db.glds.size() << " enemy boards\n";
    out << "lines: " << db.championOrigins.size() << "\n";
    for (const auto& origin : db.championOrigins) {
        const bool melee = origin->look.attack.style == AttackStyle::Melee;
        out << "  " << origin->uid << " " << origin->display_name << " ("
            << (melee ? "melee" : "ranged") << "): " << origin->upgradeTree.size()
            << " levels, top " << origin->upgradeTree.back()->GetName() << "\n";
    }
    out << "environments: " << db.environments.size();
    const char* separator = " (";
    for (const auto& environment : db.environments) {
        out << separator << environment->environmentName;
        separator = ", ";
    }
    out << ")\n";
    out << "bonus levels: " << db.bonusLevels.size() << ", after displayed levels";
    separator = " ";
    for (const BonusLevelData& bonus : db.bonusLevels) {
        out << separator << bonus.gameLevel;
        separator = ", ";
    }
    out << "\n";
}

// Rows of a JSON array, one object a line, so the output is both valid JSON and easy to diff.
void PrintJsonRows(const std::vector<std::string>& objects, std::ostream& out) {
    out << "[\n";
    for (std::size_t i = 0; i < objects.size(); ++i)
        out << "  " << objects[i] << (i + 1 < objects.size() ? ",\n" : "\n");
    out << "]\n";
}

// Turns 0-based levels into the numbers players see: 0 and 4 become 1 and 5.
std::vector<int> Shown(const std::vector<int>& levels) {
    std::vector<int> shown;
    for (const int level : levels)
        shown.push_back(level + 1);
    return shown;
}

// Why the picture cannot be written to `path`; empty when it can. Asked before the run, so a
// typo does not cost the minutes of fighting.
std::string PlotProblem(const std::filesystem::path& path) {
    using engine::Files;
    // An existing regular file is accepted, as the plot replaces it. A folder or a device at that
    // path is not.
    const Files::Kind kind = Files::KindOf(path);
    if (kind != Files::Kind::Missing && kind != Files::Kind::Regular)
        return std::string("it is ") + std::string(Files::Describe(kind));
    // A bare name such as curves.svg has no parent path, so the current folder is checked in its
    // place.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // The folder is not created here; a missing one is reported, which also catches a mistyped
    // path.
    if (Files::KindOf(folder) != Files::Kind::Folder)
        return "its folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "its folder " + folder.string() + " is not writable";
    return {};
}

// When no needed strength was found, the largest one tried is printed as a bound: with largest 640
// the cell reads >640.
std::string NeededText(const LevelStrength& row) {
    return row.needed ? std::to_string(*row.needed) : ">" + std::to_string(row.largest);
}

void PrintStrength(const std::vector<LevelStrength>& rows, bool json, std::ostream& out) {
    if (json) {
        std::vector<std::string> objects;
        // Doubled braces are fmt's way to write a literal brace. A strength that was not found
        // becomes null, and largest is a field of its own, so a reader of the JSON need not parse
        // the > form used in the table.
        for (const LevelStrength& row : rows)
            objects.push_back(fmt::format(
                "{{\"level\":{},\"shown\":{},\"estimate\":{},\"needed\":{},\"largest\":{},"
                "\"gold_earned\":{},\"affordable\":{},\"fights\":{}}}",
                row.level, row.level + 1, row.estimate.total,
                row.needed ? std::to_string(*row.needed) : "null", row.largest, row.goldEarned,
                row.affordable, row.fights));
        PrintJsonRows(objects, out);
        return;
    }
    std::vector<std::vector<std::string>> lines{
        {"level", "shown", "estimate", "needed", "gold_earned", "affordable", "fights"}};
    for (const LevelStrength& row : rows)
        lines.push_back({std::to_string(row.level), std::to_string(row.level + 1),
                         std::to_string(row.estimate.total), NeededText(row),
                         std::to_string(row.goldEarned), std::to_string(row.affordable),
                         std::to_string(row.fights)});
    PrintTable(lines, out);
}

}  // namespace

// The check action keeps no pointer, because Run treats it as the case left over when none of the
// others was parsed. The --json flags of the three other actions share json_, which works because
// only one action can be chosen per run.
void LevelsCommand::AddOptions(CLI::App& subcommand) {
    subcommand.add_subcommand("check", "Validate the content folder and print a summary");
    power_ = subcommand.add_subcommand(
        "power", "Print the quick strength estimate of every level's enemy board");
    power_->add_flag("--json", json_, "Print a JSON array instead of a table");
    duplicates_ = subcommand.add_subcommand("duplicates",
                                            "Print the enemy boards that two or more levels share");
    duplicates_->add_flag("--json", json_, "Print one JSON object");
    strength_ = subcommand.add_subcommand(
        "strength",
        "Measure by fighting the weakest player board that wins each level, beside the estimate "
        "and what a player without ads can afford by then");
    AddWholeNumberOption(*strength_, "--from", from_, 0, GameFormula::maxGameLevel,
                         "First 0-based level (default: 0)")
        ->type_name("LEVEL");
    // The option itself is kept because to_ starts at 0, which is also a valid level. Only the
    // option's count tells whether --to was given.
    toOption_ = AddWholeNumberOption(*strength_, "--to", to_, 0, GameFormula::maxGameLevel,
                                     "Last 0-based level, included (default: the list's last)")
                    ->type_name("LEVEL");
    AddWholeNumberOption(*strength_, "--seeds", seeds_, 1, kMostSeeds,
                         "Fights per board, seeds 1 to K; a board wins a level when it wins at "
                         "least half of them (default: 3)")
        ->type_name("K");
    // Kept for the same reason as --to: a value of 1 may be the default or the user's choice.
    workersOption_ = AddWholeNumberOption(*strength_, "--workers", workers_, 1, kMostWorkers,
                                          "Processes fighting at once (default: one per core)")
                         ->type_name("N");
    strength_->add_flag("--json", json_, "Print a JSON array instead of a table");
    // An empty plot_ means that no plot is wanted, so an empty file name is refused here instead
    // of quietly drawing nothing. In a CLI11 validator an empty return string means that the value
    // is accepted.
    strength_->add_option("--plot", plot_, "Also draw the curves into this SVG file")
        ->type_name("FILE.svg")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return text.empty() ? std::string("must name a file, not be empty") : std::string();
            },
            "", "file"));
    // Exactly one action must be named, so Run never has to handle none or several.
    subcommand.require_subcommand(1);
}

int LevelsCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // Checked before the content is loaded, so a bad option fails at once. Whether the levels
    // exist in the list can only be checked later, in Strength, once their number is known.
    if (strength_->parsed() && !StrengthArgumentsFit(err))
        return kExitUsageError;
    int levelCount = 0;
    {
        engine::World world;
        GameDatabase* db = GameBoot::LoadContent(world, options.contentDir, err);
        if (!db)
            return kExitBrokenContent;
        // For strength nothing is printed here; loading the content has served to validate it and
        // to count the levels.
        if (power_->parsed())
            PrintPower(*db, out);
        else if (duplicates_->parsed())
            PrintDuplicates(*db, out);
        else if (!strength_->parsed())
            PrintSummary(*db, options.contentDir, out);
        // Only this number leaves the block. The db pointer must not be used once the world is
        // destroyed.
        levelCount = static_cast<int>(db->glds.size());
    }
    // The world has gone: the fighting workers must not inherit it.
    if (strength_->parsed())
        return Strength(options, levelCount, out, err);
    return kExitOk;
}

void LevelsCommand::PrintPower(const GameDatabase& db, std::ostream& out) const {
    std::vector<std::vector<std::string>> lines{{"level", "shown", "total", "melee", "ranged"}};
    std::vector<std::string> objects;
    // Both forms are built in one pass and only one is printed, so a new column has to be added to
    // the heading, the cells and the JSON text alike.
    for (std::size_t i = 0; i < db.glds.size(); ++i) {
        const LevelPower power = LevelPower::Estimate(db.glds[i]);
        lines.push_back({std::to_string(i), std::to_string(i + 1), std::to_string(power.total),
                         std::to_string(power.melee), std::to_string(power.ranged)});
        objects.push_back(
            fmt::format("{{\"level\":{},\"shown\":{},\"total\":{},\"melee\":{},\"ranged\":{}}}", i,
                        i + 1, power.total, power.melee, power.ranged));
    }
    if (json_)
        PrintJsonRows(objects, out);
    else
        PrintTable(lines, out);
}

void LevelsCommand::PrintDuplicates(const GameDatabase& db, std::ostream& out) const {
    DuplicateReport::Map dup;
    DuplicateReport::Fill(db.glds, dup);
    // The map has one entry per distinct board, and Repeats picks the shared ones. For boards A,
    // B, A the count printed is 2, and the only repeat is A with levels 0 and 2.
    const std::vector<DuplicateReport::Repeat> repeats = DuplicateReport::Repeats(dup);
    if (json_) {
        std::vector<std::string> objects;
        for (const DuplicateReport::Repeat& repeat : repeats)
            objects.push_back(fmt::format("{{\"board\":\"{}\",\"levels\":[{}]}}",
                                          engine::Printable(repeat.board),
                                          fmt::join(repeat.levels, ",")));
        // Unlike the other actions this prints a single object on one line, because the count of
        // distinct boards has to travel with the list.
        out << fmt::format("{{\"repeated\":[{}],\"unique\":{}}}\n", fmt::join(objects, ","),
                           dup.size());
        return;
    }
    // A board shared by levels 4 and 7 ends its line with "levels 4, 7 (shown 5, 8)".
    for (const DuplicateReport::Repeat& repeat : repeats)
        out << fmt::format("{}: levels {} (shown {})\n", repeat.board,
                           fmt::join(repeat.levels, ", "), fmt::join(Shown(repeat.levels), ", "));
    out << "Number of Unique Level " << dup.size() << "\n";
}

bool LevelsCommand::StrengthArgumentsFit(std::ostream& err) const {
    // The bounds are compared only when --to was given. Otherwise to_ is still 0, and any --from
    // above 0 would be refused by mistake.
    if (toOption_->count() > 0 && from_ > to_) {
        err << "fuzzbolt: levels strength: --from " << from_ << " is above --to " << to_ << "\n";
        return false;
    }
    const std::string problem = plot_.empty() ? std::string() : PlotProblem(plot_);
    if (!problem.empty()) {
        err << "fuzzbolt: levels strength: cannot write the plot to " << plot_ << ": " << problem
            << "\n";
        return false;
    }
    return true;
}

int LevelsCommand::Strength(const AppOptions& options, int levelCount, std::ostream& out,
                            std::ostream& err) const {
    StrengthRun run;
    run.from = from_;
    // Without --to the range ends at the last level of the loaded list.
    run.to = toOption_->count() > 0 ? to_ : levelCount - 1;
    // The first test also catches a --from beyond the list when --to is absent: with 50 levels,
    // --from 60 meets a last level of 49. The second catches a --to beyond the list.
    if (run.from > run.to || run.to >= levelCount) {
        err << "fuzzbolt: levels strength: the content has the levels 0 to " << levelCount - 1
            << "\n";
        return kExitUsageError;
    }
    run.seeds = seeds_;
    run.workers = workersOption_->count() > 0 ? workers_ : WorkerPool::AvailableCores();

    // Created before the measuring starts and kept until the function ends, because run.stop
    // refers to it and a signal may arrive at any point of the run.
    const QuitSignals signals;
    run.stop = [&signals] { return signals.Received() != 0; };
    std::optional<std::vector<LevelStrength>> rows;
    std::string error;
    {
        // The bar lives only in this block, so it is finished before any message below goes to the
        // same stream. The progress callback refers to it and must not be called afterwards.
        // Levels 3 to 5 give it a total of 3.
        ProgressBar bar(err, "levels strength", run.to - run.from + 1);
        run.progress = [&bar](int done) { bar.Show(done); };
        rows = MeasureStrength(options, run, error);
    }
    // Asked before the rows are looked at, so an interrupted run returns the signal's exit code
    // and is not reported as a worker failure.
    if (signals.Received())
        return signals.ExitCode();
    if (!rows) {
        err << "fuzzbolt: levels strength: " << error << "\n";
        return kExitWorkerFailed;
    }
    PrintStrength(*rows, json_, out);
    // The rows are already printed by now, so a plot that cannot be written does not cost the user
    // the measured results.
    if (!plot_.empty() && !engine::Files::WriteAtomic(plot_, StrengthPlot(*rows))) {
        err << "fuzzbolt: levels strength: could not write the plot to " << plot_ << "\n";
        return kExitUsageError;
    }
    return kExitOk;
}

}  // namespace app
