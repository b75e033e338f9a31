/*
 * Lets the autoplay bot fill a temporary data folder, then checks that the "analytics" commands
 * report the same fights the bot printed. The bot's JSON lines are the expected values, so the
 * numbers follow the run itself. A second test covers a data folder without a database and one
 * whose database is not a database at all. Both tests also check that reading leaves the folder as
 * it was.
 */
#include "app/CommandLine.h"

#include "InProcessFuzzbolt.h"
#include "app/ExitCode.h"
#include "engine/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

namespace app {
namespace {

using nlohmann::json;
using testing_support::TempDir;

// Every file of a folder with its bytes.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
    // Two of these maps are equal when the folders hold the same names with the same bytes, so a
    // comparison also finds added and removed files. A file that cannot be read counts as empty.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = engine::Files::Read(entry.path()).value_or("");
    return files;
}

TEST(AnalyticsCommand, TheReportShowsTheFightsTheBotPlayedAndReadingChangesNothing) {
    Fuzzbolt fuzzbolt;
    TempDir data;
    const std::string dir = data.Path().string();
    // Watching the rewarded videos the bot loses only the third level once on its way to level
    // 31 (content/README.md).
    ASSERT_EQ(fuzzbolt.Run({"--log-level", "error", "autoplay", "--levels", "32", "--ads", "watch",
                            "--data-dir", dir, "--json"}),
              kExitOk)
        << fuzzbolt.err.str();
    // Per displayed level: starts, passes, fails; the last line sums up the advertisements.
    std::vector<json> lines = fuzzbolt.JsonLines();
    // Stops here on no output, because back() and pop_back() on an empty vector are undefined.
    ASSERT_FALSE(lines.empty());
    const json ads = lines.back();
    lines.pop_back();
    std::map<int, std::tuple<int, int, int>> played;
    for (const json& fight : lines) {
        // The map makes a tuple of zeros on first sight of a level, and the names are references
        // into it, so the increments below change the stored counts.
        auto& [starts, passes, fails] = played[fight.at("level").get<int>()];
        ++starts;
        ++(fight.at("result") == "win" ? passes : fails);
    }
    // 32 fights cover 31 levels because one was lost and played again: that level has 2 starts, 1
    // pass and 1 fail, the others 1 start and 1 pass.
    ASSERT_EQ(played.size(), 31u);

    // Taken after the bot's run and compared at the end, so the report and both event listings in
    // between are covered.
    const auto before = Files(data.Path());
    ASSERT_EQ(fuzzbolt.Run({"analytics", "report", "--data-dir", dir, "--json"}), kExitOk)
        << fuzzbolt.err.str();
    const json report = json::parse(fuzzbolt.out.str());
    std::map<int, std::tuple<int, int, int>> reported;
    for (const json& level : report.at("levels"))
        reported[level.at("level").get<int>()] = {level.at("starts"), level.at("passes"),
                                                  level.at("fails")};
    EXPECT_EQ(reported, played);
    // Index 29 is displayed level 30, since the levels count from 1. It was won at the first try,
    // hence a win rate and a median of 1.
    const json level30 = report.at("levels")[29];
    EXPECT_EQ(level30.at("win_rate"), 1.0);
    EXPECT_EQ(level30.at("median_attempts"), 1.0);
    EXPECT_EQ(report.at("sessions").at("count"), 1);
    EXPECT_EQ(report.at("ads").at("interstitial").at("impressions"), 0)
        << "the bot claims every payout with a video, so no interstitial follows";
    EXPECT_EQ(report.at("ads").at("rewarded").at("impressions"), ads.at("rewards"));
    EXPECT_GT(ads.at("rewards").get<int>(), 32) << "a claim per fight and the free units";

    ASSERT_EQ(fuzzbolt.Run({"analytics", "events", "--data-dir", dir, "--last", "2", "--json"}),
              kExitOk);
    const auto last = fuzzbolt.JsonLines();
    // --last picks the newest events but prints them oldest first, so the passed level comes after
    // its advertisement.
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].at("name"), "ad_Impression_ironsource") << "the claim's video paid";
    EXPECT_EQ(last[1].at("name"), "level_engage_passed");
    // Parameters are stored as a list of one-key objects, each value under the name of its type;
    // the plain listing below shortens this to EngageWithLevel=31.
    EXPECT_EQ(last[1].at("params"), json::parse(R"([{"EngageWithLevel": {"int": 31}}])"));
    ASSERT_EQ(fuzzbolt.Run({"analytics", "events", "--data-dir", dir, "--last", "1"}), kExitOk);
    EXPECT_NE(fuzzbolt.out.str().find(" level_engage_passed EngageWithLevel=31\n"),
              std::string::npos)
        << fuzzbolt.out.str();
    EXPECT_EQ(Files(data.Path()), before) << "reading leaves every file as it was";
}

TEST(AnalyticsCommand, AMissingDatabaseIsAnEmptyReportAndABrokenOneExitsThreeNamingIt) {
    Fuzzbolt fuzzbolt;
    TempDir data;
    const std::string dir = data.Path().string();
    ASSERT_EQ(fuzzbolt.Run({"analytics", "report", "--data-dir", dir, "--json"}), kExitOk);
    const json empty = json::parse(fuzzbolt.out.str());
    EXPECT_EQ(empty.at("events"), 0);
    EXPECT_TRUE(empty.at("levels").empty());
    // The note goes to the error stream, which leaves the standard output as JSON that parses.
    EXPECT_NE(fuzzbolt.err.str().find("no events recorded yet"), std::string::npos);
    ASSERT_EQ(fuzzbolt.Run({"analytics", "events", "--data-dir", dir}), kExitOk);
    EXPECT_EQ(fuzzbolt.out.str(), "");
    EXPECT_TRUE(std::filesystem::is_empty(data.Path()));

    // Plain text under the database's name stands for a broken file. The loop checks that both
    // commands name its path.
    engine::Files::WriteAtomic(data / "analytics.db", "these are not the events");
    for (const char* command : {"report", "events"}) {
        EXPECT_EQ(fuzzbolt.Run({"analytics", command, "--data-dir", dir}), kExitBrokenContent);
        EXPECT_NE(fuzzbolt.err.str().find((data / "analytics.db").string()), std::string::npos)
            << fuzzbolt.err.str();
    }
    // Opening with ReadWrite access would set such a file aside as ".corrupt" and start a new one;
    // a reading command must leave it in place.
    EXPECT_EQ(engine::Files::Read(data / "analytics.db"), "these are not the events");
    // The database is still broken here, yet the exit code is the usage error: a bad --last takes
    // precedence over the file's state.
    EXPECT_EQ(fuzzbolt.Run({"analytics", "events", "--data-dir", dir, "--last", "0"}),
              kExitUsageError);
    EXPECT_EQ(fuzzbolt.Run({"analytics", "--data-dir", dir}), kExitUsageError);
}

}  // namespace
}  // namespace app
