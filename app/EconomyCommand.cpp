/*
 * Computes economy figures for a range of 0-based levels and prints them as a text table or a JSON
 * array. The options fill member fields while the command line is parsed, and Run reads them
 * afterwards. Run checks the range before computing anything, builds one row per level from
 * GameFormula, and hands the same rows to one of the two printers, so both formats draw on the
 * same figures.
 */
#include "app/EconomyCommand.h"

#include "app/ExitCode.h"
#include "app/TextTable.h"
#include "app/WholeNumberOption.h"
#include "game/gameplay/GameFormula.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace app {
namespace {

// More rows than anyone reads; also keeps a mistyped range from printing for minutes.
constexpr std::int64_t kMaxRows = 100000;

struct Row {
    std::int64_t level = 0;
    std::int64_t multiplier = 0;
    std::int64_t unitPrice = 0;
    std::int64_t earning = 0;
    std::int64_t earningX10 = 0;
    bool hasBonus = false;
};

// The initialisers are positional and must keep the order of Row's fields. Five of the fields
// share one type, so two swapped entries would still compile and print under the wrong heading.
Row RowFor(int level, int bought) {
    return {level,
            GameFormula::GetMultiplerUnitPrice(level),
            GameFormula::GetUnitPrice(bought, level),
            GameFormula::Earning(level, false),
            GameFormula::Earning(level, true),
            GameFormula::HasBonus(level)};
}

// The cells must stay in the order of the heading line in PrintRows. The second cell is the level
// counted from 1, so level 0 is shown as 1.
std::vector<std::string> CellsFor(const Row& row) {
    return {std::to_string(row.level),      std::to_string(row.level + 1),
            std::to_string(row.multiplier), std::to_string(row.unitPrice),
            std::to_string(row.earning),    std::to_string(row.earningX10),
            row.hasBonus ? "yes" : "no"};
}

void PrintRows(const std::vector<Row>& rows, std::ostream& out) {
    std::vector<std::vector<std::string>> lines{
        {"level", "shown", "multiplier", "unit_price", "earning", "earning_x10", "bonus"}};
    for (const Row& row : rows)
        lines.push_back(CellsFor(row));
    PrintTable(lines, out);
}

// One object per line, so the output is both valid JSON and easy to diff.
void PrintJson(const std::vector<Row>& rows, std::ostream& out) {
    out << "[\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // A comma follows each object except the last, since JSON allows no trailing comma.
        out << "  {\"level\":" << row.level << ",\"price_multiplier\":" << row.multiplier
            << ",\"unit_price\":" << row.unitPrice << ",\"earning\":" << row.earning
            << ",\"earning_x10\":" << row.earningX10
            << ",\"has_bonus\":" << (row.hasBonus ? "true" : "false") << "}"
            << (i + 1 < rows.size() ? ",\n" : "\n");
    }
    out << "]\n";
}

}  // namespace

void EconomyCommand::AddOptions(CLI::App& subcommand) {
    // Levels and counts below 0 mean nothing here (the formulas would read a level as 0).
    constexpr int kTop = std::numeric_limits<int>::max();
    AddWholeNumberOption(subcommand, "--from", from_, 0, kTop, "First 0-based level (default: 0)")
        ->type_name("LEVEL");
    AddWholeNumberOption(subcommand, "--to", to_, 0, kTop,
                         "Last 0-based level, included (default: 30)")
        ->type_name("LEVEL");
    AddWholeNumberOption(subcommand, "--bought", bought_, 0, kTop,
                         "Units of the line already bought, for the unit price (default: 1)")
        ->type_name("COUNT");
    subcommand.add_flag("--json", json_, "Print a JSON array instead of a table");
}

int EconomyCommand::Run(const AppOptions& /*options*/, std::ostream& out, std::ostream& err) {
    // Equal bounds are allowed and give one row. When --to is not given it stays at 30, so --from
    // 40 alone is refused here.
    if (from_ > to_) {
        err << "fuzzbolt: economy: --from " << from_ << " is above --to " << to_ << "\n";
        return kExitUsageError;
    }
    // Counted in 64 bits: the range may end at the last int level.
    const std::int64_t last = to_;
    // Both ends count: 0 to 99999 is 100000 levels and passes, while 0 to 100000 is 100001 and is
    // refused.
    if (last - from_ + 1 > kMaxRows) {
        err << "fuzzbolt: economy: at most " << kMaxRows << " levels at a time, not "
            << last - from_ + 1 << "\n";
        return kExitUsageError;
    }
    std::vector<Row> rows;
    // The counter is 64 bits wide so that it can step past the largest int and end the loop when
    // --to is that value. The cast loses nothing, because each level visited is at most to_.
    for (std::int64_t level = from_; level <= last; ++level)
        rows.push_back(RowFor(static_cast<int>(level), bought_));
    if (json_)
        PrintJson(rows, out);
    else
        PrintRows(rows, out);
    return kExitOk;
}

}  // namespace app
