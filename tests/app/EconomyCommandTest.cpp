/*
 * Runs the "economy" command in process and checks its table, its JSON, the limits of its level
 * range and its refusal of bad numbers. The helper runs the command in its constructor, so a test
 * reads the exit code and the captured text straight away. The expected numbers are written out,
 * which makes these tests a fixed record of the price and earning formulas.
 */
#include "app/CommandLine.h"

#include "app/ExitCode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace app {
namespace {

// The real command line with captured output.
struct Economy {
    // Taken by value because the subcommand's name is put in front; the tests pass just the
    // options.
    explicit Economy(std::vector<std::string> options)
        : commandLine({&out, &err,
                       [](const std::string& name) -> std::optional<std::string> {
                           if (name == "HOME")
                               return "/home/ada";
                           return std::nullopt;
                       },
                       "/opt/content"}) {
        options.insert(options.begin(), "economy");
        exitCode = commandLine.Run(options);
    }

    // Splitting at white space drops the padding, so the words can be compared whatever the column
    // widths are; alignment needs its own check on the raw text.
    std::vector<std::vector<std::string>> Lines() const {
        std::vector<std::vector<std::string>> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);) {
            std::istringstream words(line);
            lines.emplace_back();
            for (std::string word; words >> word;)
                lines.back().push_back(word);
        }
        return lines;
    }

    // The streams come before commandLine because it holds pointers to them and must be destroyed
    // first.
    std::ostringstream out;
    std::ostringstream err;
    CommandLine commandLine;
    int exitCode = -1;
};

using Words = std::vector<std::string>;

TEST(EconomyCommand, PrintsOneAlignedRowPerLevel) {
    Economy run({});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err.str();
    EXPECT_EQ(run.err.str(), "");
    const auto lines = run.Lines();
    ASSERT_EQ(lines.size(), 32u);  // the header, then levels 0 to 30
    EXPECT_EQ(lines[0], (Words{"level", "shown", "multiplier", "unit_price", "earning",
                               "earning_x10", "bonus"}));
    // Row n + 1 holds level n, after the header. The shown level is one higher than the level, and
    // the unit price here is 160 times the multiplier.
    EXPECT_EQ(lines[1], (Words{"0", "1", "1", "160", "40", "400", "no"}));
    // Level 10: 39 * 160 = 6240 for a unit, and ten earnings of 25000 make 250000.
    EXPECT_EQ(lines[11], (Words{"10", "11", "39", "6240", "25000", "250000", "yes"}));
    EXPECT_EQ(lines[31], (Words{"30", "31", "24414", "3906240", "15625000", "156250000", "yes"}));

    // Right-aligned columns: every line is as long as the header, with the gaps in one place.
    std::istringstream text(run.out.str());
    std::string header;
    std::getline(text, header);
    for (std::string line; std::getline(text, line);) {
        // Equal length comes first, as it keeps the substr below within the line.
        ASSERT_EQ(line.size(), header.size()) << line;
        for (std::size_t i = 1; i < header.size(); ++i) {
            // A space right after a letter marks the end of a column in the header. The line must
            // have two spaces at that place, which shows that its value ends in the same column
            // and does not run into the next.
            if (header[i] == ' ' && header[i - 1] != ' ') {
                EXPECT_EQ(line.substr(i, 2), "  ") << line;
            }
        }
    }
}

TEST(EconomyCommand, JsonHasTheKeysInOrder) {
    // --bought changes the price and not the earning: with 5 the price is 672 times the
    // multiplier, so level 10 costs 39 * 672 = 26208, while its earning stays 25000 as in the
    // table.
    Economy run({"--from", "9", "--to", "11", "--bought", "5", "--json"});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err.str();
    const auto rows = nlohmann::ordered_json::parse(run.out.str());
    const auto expected = nlohmann::ordered_json::parse(R"([
        {"level": 9, "price_multiplier": 16, "unit_price": 10752, "earning": 10240,
         "earning_x10": 102400, "has_bonus": true},
        {"level": 10, "price_multiplier": 39, "unit_price": 26208, "earning": 25000,
         "earning_x10": 250000, "has_bonus": true},
        {"level": 11, "price_multiplier": 81, "unit_price": 54432, "earning": 51840,
         "earning_x10": 518400, "has_bonus": true}
    ])");
    EXPECT_EQ(rows, expected);
    // ordered_json compares objects by their items in order, but say it plainly.
    std::vector<std::string> keys;
    for (const auto& item : rows.at(0).items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (Words{"level", "price_multiplier", "unit_price", "earning", "earning_x10",
                           "has_bonus"}));
}

TEST(EconomyCommand, ReachesTheLastLevelAndBothLimitsOfTheRange) {
    // The last level is the largest 32-bit int, so a loop that counts levels in an int must not
    // step past it.
    Economy top({"--from", "2147483645", "--to", "2147483647", "--json"});
    ASSERT_EQ(top.exitCode, kExitOk) << top.err.str();
    const auto rows = nlohmann::json::parse(top.out.str());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]["level"], 2147483647);
    // Amounts too large for 64 bits are held at the maximum and do not wrap round to negative
    // numbers.
    EXPECT_EQ(rows[2]["earning_x10"], INT64_MAX);
    EXPECT_EQ(rows[2]["unit_price"], INT64_MAX);

    // Both ends count: 100004 - 5 + 1 = 100000 rows, the widest range allowed.
    Economy widest({"--from", "5", "--to", "100004", "--json"});
    ASSERT_EQ(widest.exitCode, kExitOk) << widest.err.str();
    EXPECT_EQ(nlohmann::json::parse(widest.out.str()).size(), 100000u);
}

TEST(EconomyCommand, BadNumbersAreUsageErrors) {
    struct Case {
        std::vector<std::string> options;
        std::string errHas;
    };
    // The last two rows go over the row limit. From the default 0 to 100000 is 100001 rows, one
    // too many. From 0 to 2147483647 is 2147483648 rows, a count that does not fit a 32-bit int
    // and must still be printed correctly.
    const Case cases[] = {
        {{"--from", "abc"}, "--from"},
        {{"--to", "1.5"}, "--to"},
        {{"--from", "-1"}, "--from"},
        {{"--bought", "-3"}, "--bought"},
        {{"--from", "99999999999"}, "--from"},
        {{"--to", ""}, "--to"},
        {{"--from", "5", "--to", "3"}, "--from 5 is above --to 3"},
        {{"--to", "100000"}, "100000"},
        {{"--from", "0", "--to", "2147483647"}, "2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        Economy run(c.options);
        EXPECT_EQ(run.exitCode, kExitUsageError);
        // No row may appear before the error, so the range is checked before printing starts.
        EXPECT_EQ(run.out.str(), "");
        EXPECT_NE(run.err.str().find(c.errHas), std::string::npos) << run.err.str();
    }
}

}  // namespace
}  // namespace app
