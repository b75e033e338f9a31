/*
 * Tests the levels subcommands check, power, duplicates and strength. Content is copied into a
 * temporary folder where a test alters it, and the commands run in-process with stdout and stderr
 * captured, apart from one test that calls MeasureStrength directly. The fixture swaps in a list
 * of four levels, short enough for exact results to be written into the tests. Strength results
 * are also checked from outside, by fighting the found boards again through the sim command.
 */
#include "app/CommandLine.h"

#include "app/AppOptions.h"
#include "app/ExitCode.h"
#include "app/InProcessFuzzbolt.h"
#include "app/StrengthRun.h"
#include "game/tools/StrengthFamily.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace app {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(LevelsCommand, ChecksTheContentAsTheGameLoadsIt) {
    TempDir temp;
    const fs::path broken = temp / "broken";
    fs::copy(FUZZBOLT_SOURCE_CONTENT_DIR, broken, fs::copy_options::recursive);
    // A board has 45 characters; this one line of 4 is enough to make the whole list fail to load.
    std::ofstream(broken / "levels.txt", std::ios::app) << "0001\n";

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> outHas;  // none: stdout stays empty
        std::vector<std::string> errHas;  // none: stderr stays empty
    };
    // The broken folder is tried both through levels check and through play, which have to refuse
    // it with the same exit code and name the line. The --content option is accepted before the
    // subcommand as well as after it.
    const Case cases[] = {
        {{"levels", "check"},
         kExitOk,
         {"is valid", "enemy boards", "lines: 2", "0 Fuzzle (melee): ", "top Fuzzle_",
          "1 Tinbolt (ranged): ", "environments: ", "bonus levels: "},
         {}},
        {{"levels", "check", "--content", broken.string()},
         kExitBrokenContent,
         {},
         {"broken content", "levels.txt line ", "has 4 characters"}},
        {{"--content", broken.string(), "play"}, kExitBrokenContent, {}, {"levels.txt line "}},
        {{"levels"}, kExitUsageError, {}, {"check"}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& arg : c.args)
            joined += arg + " ";
        SCOPED_TRACE("fuzzbolt " + joined);
        std::ostringstream out, err;
        CommandLine commandLine({&out, &err,
                                 [](const std::string& name) -> std::optional<std::string> {
                                     if (name == "HOME")
                                         return "/home/ada";
                                     return std::nullopt;
                                 },
                                 FUZZBOLT_SOURCE_CONTENT_DIR});
        EXPECT_EQ(commandLine.Run(c.args), c.exitCode);
        // An empty list demands silence; without this check the loop below would pass without
        // looking at the output.
        if (c.outHas.empty()) {
            EXPECT_EQ(out.str(), "");
        }
        for (const auto& text : c.outHas)
            EXPECT_NE(out.str().find(text), std::string::npos) << "stdout lacks '" << text << "':\n"
                                                               << out.str();
        if (c.errHas.empty()) {
            EXPECT_EQ(err.str(), "");
        }
        for (const auto& text : c.errHas)
            EXPECT_NE(err.str().find(text), std::string::npos) << "stderr lacks '" << text << "':\n"
                                                               << err.str();
    }
}

const std::string kEmpty(45, '0');
const std::string kOneTinbolt = "000000101000000000000000000000000000000000000";
const std::string kStrength24 = "005103103000000000000000000000000000000000000";
// Shipped level 12: board 14 loses it, 15 wins it, but only in a world that has not fought
// before.
const std::string kCloseCall = "000102103101000000000000000000000002003001000";

// The shipped game data with a short level list of its own.
struct LevelsFixture {
    // Opening the file without std::ios::app truncates it, so these four lines replace the shipped
    // list and become levels 0 to 3. Levels 0 and 2 share a board, which the duplicates checks
    // count on.
    LevelsFixture() {
        fs::copy(FUZZBOLT_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
        std::ofstream(content / "levels.txt") << kOneTinbolt << "\n"
                                              << kStrength24 << "\n"
                                              << kOneTinbolt << "\n"
                                              << kCloseCall << "\n";
    }

    TempDir temp;
    // Must stay declared after temp: members are initialised in order of declaration, and this one
    // is built from temp.
    const fs::path content = temp / "content";
};

TEST(LevelsCommand, EstimatesEveryLevelAndReportsTheSharedBoards) {
    LevelsFixture fixture;
    Fuzzbolt fuzzbolt;
    const std::string content = fixture.content.string();

    ASSERT_EQ(fuzzbolt.Run({"levels", "power", "--content", content, "--json"}), kExitOk)
        << fuzzbolt.err.str();
    const nlohmann::json power = nlohmann::json::parse(fuzzbolt.out.str());
    ASSERT_EQ(power.size(), 4u);
    EXPECT_EQ(power[0],
              nlohmann::json::parse(R"({"level":0,"shown":1,"total":1,"melee":0,"ranged":1})"));
    EXPECT_EQ(power[1],
              nlohmann::json::parse(R"({"level":1,"shown":2,"total":24,"melee":16,"ranged":8})"));
    // kCloseCall holds 102, 103, 101 and 002, 003, 001: 2 + 4 + 1 on each side, 14 together.
    EXPECT_EQ(power[3]["total"], 14);

    ASSERT_EQ(fuzzbolt.Run({"levels", "power", "--content", content}), kExitOk);
    EXPECT_NE(fuzzbolt.out.str().find("level  shown  total  melee  ranged\n"
                                      "    0      1      1      0       1\n"
                                      "    1      2     24     16       8\n"),
              std::string::npos)
        << fuzzbolt.out.str();

    // A second run in the same process must give the same answer. Four levels with one board used
    // twice leave 3 unique ones.
    for (int twice = 0; twice < 2; ++twice) {
        ASSERT_EQ(fuzzbolt.Run({"levels", "duplicates", "--content", content, "--json"}), kExitOk);
        EXPECT_EQ(nlohmann::json::parse(fuzzbolt.out.str()),
                  nlohmann::json::parse(R"({"repeated":[{"board":")" + kOneTinbolt +
                                        R"(","levels":[0,2]}],"unique":3})"));
    }
    ASSERT_EQ(fuzzbolt.Run({"levels", "duplicates", "--content", content}), kExitOk);
    EXPECT_EQ(fuzzbolt.out.str(),
              kOneTinbolt + ": levels 0, 2 (shown 1, 3)\nNumber of Unique Level 3\n");
}

TEST(LevelsCommand, MeasuresWithSimsOwnFightsTheSameForOneWorkerOrMany) {
    LevelsFixture fixture;
    Fuzzbolt fuzzbolt;
    const std::vector<std::string> run{"levels",  "strength", "--content", fixture.content.string(),
                                       "--seeds", "2",        "--json"};
    // Both runs share everything but the worker count and the plot, so their tables can be
    // compared byte for byte.
    std::vector<std::string> alone = run;
    alone.insert(alone.end(), {"--workers", "1"});
    ASSERT_EQ(fuzzbolt.Run(alone), kExitOk) << fuzzbolt.err.str();
    // Copied now, since the next Run clears out.
    const std::string table = fuzzbolt.out.str();

    std::vector<std::string> many = run;
    const fs::path plot = fixture.temp / "curve.svg";
    many.insert(many.end(), {"--workers", "3", "--plot", plot.string()});
    ASSERT_EQ(fuzzbolt.Run(many), kExitOk) << fuzzbolt.err.str();
    EXPECT_EQ(fuzzbolt.out.str(), table);
    EXPECT_EQ(fuzzbolt.err.str(), "") << "no progress bar off a terminal, no fight chatter";

    const nlohmann::json rows = nlohmann::json::parse(table);
    ASSERT_EQ(rows.size(), 4u);
    for (const nlohmann::json& row : rows) {
        SCOPED_TRACE(row.dump());
        ASSERT_TRUE(row["needed"].is_number()) << "every level of the fixture can be won";
        EXPECT_GE(row["needed"], 1);
        EXPECT_GE(row["fights"], 2);
    }
    // Each boundary is sim's: the board found wins with some seed, the one below loses with
    // every seed (the search tried it and saw it lose).
    const StrengthFamily family(20, 20);
    // Fights both sides of each boundary with seeds 1 and 2. A level with needed 5 is fought at
    // strengths 5 and 4: no seed may win at 4, and at least one must win at 5. The rows were
    // checked to need at least 1, so needed - 1 does not go below zero.
    for (const nlohmann::json& row : rows) {
        const int needed = row["needed"];
        const std::string level = std::to_string(row["level"].get<int>());
        int wins = 0;
        for (const int strength : {needed, needed - 1})
            for (const char* seed : {"1", "2"}) {
                ASSERT_EQ(
                    fuzzbolt.Run({"--log-level", "error", "--content", fixture.content.string(),
                                  "sim", "--level", level, "--player", family.Board(strength),
                                  "--seed", seed, "--json"}),
                    kExitOk);
                const bool won = fuzzbolt.JsonLines().at(0)["result"] == "win";
                // Only the board below is judged here; a loss at needed itself is allowed and
                // merely does not count towards wins.
                EXPECT_TRUE(strength == needed || !won) << "level " << level << " seed " << seed;
                wins += strength == needed && won;
            }
        EXPECT_GE(wins, 1) << "level " << level;
    }

    // The estimate and the economy stand beside what was measured.
    EXPECT_EQ(rows[1]["estimate"], 24);
    EXPECT_EQ(rows[1]["gold_earned"], 40);
    EXPECT_EQ(rows[1]["affordable"], 1);
    EXPECT_EQ(rows[3]["gold_earned"], 1080);

    std::ifstream file(plot);
    const std::string svg{std::istreambuf_iterator<char>(file), {}};
    // rfind with position 0 can match only at the start, so the file has to begin with the svg
    // tag.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    for (const char* text : {"needed to win (measured)", "estimate of the enemy board",
                             "affordable without ads", "level (as the player sees it)", "</svg>"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
}

TEST(LevelsCommand, AnEmptyEnemyBoardNeedsStrengthZero) {
    LevelsFixture fixture;
    AppOptions options;
    options.contentDir = fixture.content;
    for (const int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        StrengthRun run;
        run.from = 2;
        run.to = 3;
        run.seeds = 3;
        run.workers = workers;
        // These boards take the place of the fixture's levels 2 and 3, which are not empty. Both
        // ends of from and to are included, hence two rows.
        run.enemyBoards = {{2, kEmpty}, {3, kEmpty}};
        std::string error;
        const auto rows = MeasureStrength(options, run, error);
        ASSERT_TRUE(rows) << error;
        ASSERT_EQ(rows->size(), 2u);
        for (const LevelStrength& row : *rows) {
            EXPECT_EQ(row.needed, 0) << "the empty board wins at once";
            EXPECT_EQ(row.estimate.total, 0);
            // Two wins out of three seeds are already a majority, so the third is not fought, and
            // there is no strength below 0 left to try.
            EXPECT_EQ(row.fights, 2) << "two of three seeds settle it";
        }
    }
}

TEST(LevelsCommand, RefusesBadStrengthArgumentsBeforeFighting) {
    LevelsFixture fixture;
    Fuzzbolt fuzzbolt;
    const std::string content = fixture.content.string();
    struct Case {
        std::vector<std::string> args;
        const char* errHas;
    };
    // The fixture has levels 0 to 3, so 4 is the first index past the end. The long row of nines
    // does not fit 64 bits and must be refused like other bad numbers. A plot path with a missing
    // parent, a folder or an empty name is turned down up front too, not after the fights are
    // done.
    const Case cases[] = {
        {{"--from", "3", "--to", "1"}, "--from 3 is above --to 1"},
        {{"--to", "4"}, "the content has the levels 0 to 3"},
        {{"--from", "4"}, "the content has the levels 0 to 3"},
        {{"--seeds", "0"}, "--seeds: must be a whole number from 1 to 1000, not '0'"},
        {{"--seeds", "99999999999999999999"}, "--seeds: must be a whole number"},
        {{"--workers", "0"}, "--workers: must be a whole number from 1 to 256"},
        {{"--to", "-1"}, "--to: must be a whole number"},
        {{"--plot", (fixture.temp / "no-such-folder" / "c.svg").string()}, "does not exist"},
        {{"--plot", fixture.temp.Path().string()}, "it is a folder"},
        {{"--plot", ""}, "--plot: must name a file, not be empty"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"levels", "strength", "--content", content};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.errHas);
        EXPECT_EQ(fuzzbolt.Run(args), kExitUsageError);
        EXPECT_NE(fuzzbolt.err.str().find(c.errHas), std::string::npos) << fuzzbolt.err.str();
        EXPECT_EQ(fuzzbolt.out.str(), "");
    }
}

}  // namespace
}  // namespace app
