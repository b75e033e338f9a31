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

TEST(AutoplayCommand, BadArgumentsAreUsageErrors) {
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
    const std::vector<nlohmann::json> fights = run.JsonLines();
    ASSERT_EQ(fights.size(), 5u) << run.out.str();
    int expectedLevel = 1;  // a fresh save starts at the first level
    for (const nlohmann::json& fight : fights) {
        ASSERT_EQ(fight.size(), 6u) << fight;
        EXPECT_EQ(fight["mode"], "battle") << "the bonus offer is declined";
        EXPECT_EQ(fight["level"], expectedLevel) << fight;
        ASSERT_TRUE(fight["result"] == "win" || fight["result"] == "lose") << fight;
        EXPECT_GT(fight["frames"].get<int>(), 0) << fight;
        expectedLevel += fight["result"] == "win" ? 1 : 0;
    }

    ASSERT_EQ(run.Run({"--data-dir", dir, "--log-level", "error", "save", "show", "--json"}),
              kExitOk)
        << run.err.str();
    const nlohmann::json save = nlohmann::json::parse(run.out.str());
    const nlohmann::json& last = fights.back();
    EXPECT_EQ(save["curGameLevel"], expectedLevel - 1) << "the 0-based level to play next";
    EXPECT_EQ(save["gold"], last["gold"]);
    EXPECT_EQ(save["player_board"], last["board"]);
}

TEST(AutoplayCommand, ItPlaysOnFromTheSaveAndTheQuitSaveKeepsALostFightsPayout) {
    // A player far past what the starting board can win.
    TempDir data;
    const std::string save = R"({"curGameLevel":40,"gold":3,"boughtFuzzle":1,"boughtTinbolt":1,)"
                             R"("player_board":"000000001000000000000000000000000000000000000"})";
    std::ofstream(data / "gamesave.gd", std::ios::binary)
        << Kelm::GameSaveFileExtend::EncodeStream(save);
    engine::StoredSettings settings(data / "settings.json");
    settings.SetInt("old_player", 1);
    ASSERT_TRUE(settings.Save());

    Autoplay run;
    const std::string dir = data.Path().string();
    ASSERT_EQ(
        run.Run({"--data-dir", dir, "--log-level", "error", "autoplay", "--levels", "1", "--json"}),
        kExitOk)
        << run.err.str();
    const std::vector<nlohmann::json> fights = run.JsonLines();
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0]["level"], 41);
    EXPECT_EQ(fights[0]["result"], "lose");
    EXPECT_GT(fights[0]["gold"].get<std::int64_t>(), 3) << "a share of the earning";

    // A replay writes nothing by itself; only the quit save can have kept the payout.
    ASSERT_EQ(run.Run({"--data-dir", dir, "--log-level", "error", "save", "show", "--json"}),
              kExitOk);
    const nlohmann::json stored = nlohmann::json::parse(run.out.str());
    EXPECT_EQ(stored["curGameLevel"], 40);
    EXPECT_EQ(stored["gold"], fights[0]["gold"]);
}

TEST(AutoplayCommand, WithoutADataFolderItPlaysInATemporaryOneTheSameWayEveryTime) {
    Autoplay first;
    Autoplay second;
    const std::vector<std::string> args = {"--log-level", "error", "autoplay", "--levels", "3"};
    ASSERT_EQ(first.Run(args), kExitOk) << first.err.str();
    ASSERT_EQ(second.Run(args), kExitOk) << second.err.str();
    EXPECT_EQ(first.out.str(), second.out.str());
    EXPECT_TRUE(std::filesystem::is_empty(first.home.Path())) << "the player's folders stay alone";
    // One plain line per fight, no progress line when the output is not a terminal.
    std::istringstream text(first.out.str());
    int lines = 0;
    for (std::string line; std::getline(text, line); ++lines)
        EXPECT_TRUE(line.starts_with("level: ") && line.find("  frames: ") != std::string::npos)
            << line;
    EXPECT_EQ(lines, 3);
}

}  // namespace
}  // namespace app
