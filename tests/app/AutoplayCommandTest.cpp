/*
 * Runs the "autoplay" command and checks its arguments, its printed fights and what it leaves in
 * the save. Where the save matters, a second command, "save show", reads it back from the same
 * data folder, so the comparison goes through the stored file. The tests cover a fresh save, a
 * prepared one far into the game, and a run without a data folder, which must repeat exactly.
 */
#include "app/CommandLine.h"

#include "InProcessFuzzbolt.h"
#include "app/ExitCode.h"
#include "engine/StoredSettings.h"
#include "game/core/GameSaveFileExtend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {
namespace {

using testing_support::TempDir;

using Autoplay = Fuzzbolt;

// The fights of a --json run: every line but the last, which sums up the advertisements.
std::vector<nlohmann::json> Fights(const Autoplay& run) {
    std::vector<nlohmann::json> lines = run.JsonLines();
    // ASSERT cannot be used in a function that returns a value, so this reports the failure and
    // the plain check below keeps back() from running on an empty vector.
    EXPECT_FALSE(lines.empty());
    if (lines.empty())
        return lines;
    EXPECT_TRUE(lines.back().contains("ads_shown")) << lines.back();
    lines.pop_back();
    return lines;
}

TEST(AutoplayCommand, BadArgumentsAreUsageErrors) {
    // The bad values are missing, out of range or not plain decimal: a leading zero, hexadecimal,
    // an exponent and trailing letters are all refused. 99999999999 does not fit 32 bits, and the
    // twenty-digit seed does not fit 64.
    const std::vector<std::vector<std::string>> cases = {
        {"autoplay"},
        {"autoplay", "--levels"},
        {"autoplay", "--levels", "0"},
        {"autoplay", "--levels", "-2"},
        {"autoplay", "--levels", "five"},
        {"autoplay", "--levels", "3x"},
        {"autoplay", "--levels", "99999999999"},
        {"autoplay", "--levels", "1000001"},
        {"autoplay", "--levels", "010"},
        {"autoplay", "--levels", "0x10"},
        {"autoplay", "--levels", "1e3"},
        {"autoplay", "--levels", "1", "--seed", "99999999999999999999"},
        {"autoplay", "--levels", "1", "--seed", "-1"},
        {"autoplay", "--levels", "1", "--seed", "seed"},
        {"autoplay", "--levels", "1", "extra"},
    };
    for (const auto& args : cases) {
        Autoplay run;
        SCOPED_TRACE(testing::PrintToString(args));
        // An empty standard output shows that the refusal comes before the first fight.
        EXPECT_EQ(run.Run(args), kExitUsageError);
        EXPECT_EQ(run.out.str(), "");
        EXPECT_NE(run.err.str().find("Usage:"), std::string::npos) << run.err.str();
    }
}

TEST(AutoplayCommand, TheSaveAfterTheRunHoldsWhatTheLastFightLineSays) {
    Autoplay run;
    TempDir data;
    const std::string dir = data.Path().string();
    ASSERT_EQ(
        run.Run({"--data-dir", dir, "--log-level", "error", "autoplay", "--levels", "5", "--json"}),
        kExitOk)
        << run.err.str();
    const std::vector<nlohmann::json> fights = Fights(run);
    // --levels counts fights, not levels won, so a lost fight uses up one of the five.
    ASSERT_EQ(fights.size(), 5u) << run.out.str();
    int expectedLevel = 1;  // a fresh save starts at the first level
    for (const nlohmann::json& fight : fights) {
        // The line has exactly mode, level, result, frames, gold and board; a new key in the
        // output needs a change here.
        ASSERT_EQ(fight.size(), 6u) << fight;
        EXPECT_EQ(fight["mode"], "battle") << "the bonus offer is declined";
        EXPECT_EQ(fight["level"], expectedLevel) << fight;
        ASSERT_TRUE(fight["result"] == "win" || fight["result"] == "lose") << fight;
        EXPECT_GT(fight["frames"].get<int>(), 0) << fight;
        // A lost level is played again. With win, lose, win the lines would show levels 1, 2, 2,
        // and 3 would come next.
        expectedLevel += fight["result"] == "win" ? 1 : 0;
    }

    ASSERT_EQ(run.Run({"--data-dir", dir, "--log-level", "error", "save", "show", "--json"}),
              kExitOk)
        << run.err.str();
    const nlohmann::json save = nlohmann::json::parse(run.out.str());
    const nlohmann::json& last = fights.back();
    // The save counts levels from 0 and the fight lines from 1: after five wins the next displayed
    // level is 6 and the save holds 5.
    EXPECT_EQ(save["curGameLevel"], expectedLevel - 1) << "the 0-based level to play next";
    EXPECT_EQ(save["gold"], last["gold"]);
    EXPECT_EQ(save["player_board"], last["board"]);
}

TEST(AutoplayCommand, ItPlaysOnFromTheSaveAndTheQuitSaveKeepsALostFightsPayout) {
    // A player far past what the starting board can win.
    TempDir data;
    // curGameLevel 10 is displayed level 11, which the board below is far too weak to win.
    const std::string save = R"({"curGameLevel":10,"gold":3,"boughtFuzzle":1,"boughtTinbolt":1,)"
                             R"("player_board":"000000001000000000000000000000000000000000000"})";
    // The save is stored encoded, so the JSON goes through the game's own encoder, and binary mode
    // keeps its bytes unchanged.
    std::ofstream(data / "gamesave.gd", std::ios::binary)
        << Kelm::GameSaveFileExtend::EncodeStream(save);
    // --data-dir holds the settings as well as the save, so both are prepared in this folder
    // before the run.
    engine::StoredSettings settings(data / "settings.json");
    settings.SetInt("old_player", 1);
    ASSERT_TRUE(settings.Save());

    Autoplay run;
    const std::string dir = data.Path().string();
    ASSERT_EQ(
        run.Run({"--data-dir", dir, "--log-level", "error", "autoplay", "--levels", "1", "--json"}),
        kExitOk)
        << run.err.str();
    const std::vector<nlohmann::json> fights = Fights(run);
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0]["level"], 11);
    EXPECT_EQ(fights[0]["result"], "lose");
    // The save started with 3 gold, so any larger amount shows that a lost fight pays too.
    EXPECT_GT(fights[0]["gold"].get<std::int64_t>(), 3) << "a share of the earning";

    // A replay writes nothing by itself; only the quit save can have kept the payout.
    ASSERT_EQ(run.Run({"--data-dir", dir, "--log-level", "error", "save", "show", "--json"}),
              kExitOk);
    const nlohmann::json stored = nlohmann::json::parse(run.out.str());
    // The loss leaves the level where it was while the gold below has moved, so the save was
    // written after the fight and not just left alone.
    EXPECT_EQ(stored["curGameLevel"], 10);
    EXPECT_EQ(stored["gold"], fights[0]["gold"]);
}

TEST(AutoplayCommand, WithoutADataFolderItPlaysInATemporaryOneTheSameWayEveryTime) {
    Autoplay first;
    Autoplay second;
    const std::vector<std::string> args = {"--log-level", "error", "autoplay", "--levels", "3"};
    ASSERT_EQ(first.Run(args), kExitOk) << first.err.str();
    ASSERT_EQ(second.Run(args), kExitOk) << second.err.str();
    // No --seed is given, so equal text needs a fixed default course of play, and nothing that
    // differs between runs, such as the temporary folder's name, may be printed.
    EXPECT_EQ(first.out.str(), second.out.str());
    EXPECT_TRUE(std::filesystem::is_empty(first.home.Path())) << "the player's folders stay alone";
    // One plain line per fight and the summary, no progress line when the output is not a
    // terminal.
    std::istringstream text(first.out.str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // Three fights and one summary; a progress line would raise the count.
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(lines[i].starts_with("level: ") &&
                    lines[i].find("  frames: ") != std::string::npos)
            << lines[i];
    EXPECT_TRUE(lines[3].starts_with("ads shown: ")) << lines[3];
}

}  // namespace
}  // namespace app
