/*
 * Runs the "ads check" command against a temporary data folder and compares its exit code and text
 * while ads.json goes from missing to partial, complete and refused. The steps share one folder
 * and build on each other, so their order matters.
 */
#include "app/CommandLine.h"

#include "InProcessFuzzbolt.h"
#include "app/ExitCode.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace app {
namespace {

using testing_support::TempDir;

TEST(AdsCommand, PrintsTheSettingsOrNamesTheRefusedField) {
    Fuzzbolt fuzzbolt;
    TempDir data;
    const std::string dir = data.Path().string();

    ASSERT_EQ(fuzzbolt.Run({"ads", "check", "--data-dir", dir}), kExitOk) << fuzzbolt.err.str();
    // A missing ads.json is no error: the command exits with success, says so and lists the
    // defaults.
    EXPECT_NE(
        fuzzbolt.out.str().find("No ads.json in " + dir + ": the house ads use their defaults"),
        std::string::npos);
    EXPECT_NE(fuzzbolt.out.str().find("\nrewarded.fillPercent: 100\n"), std::string::npos);
    // Checking reads only: it makes no file.
    EXPECT_TRUE(std::filesystem::is_empty(data.Path()));

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next Run reads it.
    std::ofstream(data / "ads.json")
        << R"({"seed": 4, "appOpen": {"units": {"tier-1": {"loadError": "no_fill"}}}})";
    ASSERT_EQ(fuzzbolt.Run({"ads", "check", "--data-dir", dir}), kExitOk) << fuzzbolt.err.str();
    EXPECT_NE(fuzzbolt.out.str().find("Settings from " + dir + "/ads.json:\nseed: 4\n"),
              std::string::npos);
    EXPECT_NE(fuzzbolt.out.str().find("\nappOpen.units.tier-1.loadError: no_fill (101)\n"),
              std::string::npos);

    // --json writes a whole ads.json that reads back as the same settings.
    ASSERT_EQ(fuzzbolt.Run({"ads", "check", "--json", "--data-dir", dir}), kExitOk);
    // The text is copied because a later Run replaces what out holds.
    const std::string whole = fuzzbolt.out.str();
    ASSERT_EQ(fuzzbolt.Run({"ads", "check", "--data-dir", dir}), kExitOk);
    const std::string listed = fuzzbolt.out.str();
    std::ofstream(data / "ads.json") << whole;
    ASSERT_EQ(fuzzbolt.Run({"ads", "check", "--data-dir", dir}), kExitOk) << fuzzbolt.err.str();
    // Equal listings prove the round trip: the partial settings, written out whole and read again,
    // give the same values.
    EXPECT_EQ(fuzzbolt.out.str(), listed);

    // -2 lies below the allowed range of 0 to 600, so the whole file is refused and no settings
    // are printed.
    std::ofstream(data / "ads.json") << R"({"interstitial": {"latencySeconds": -2}})";
    EXPECT_EQ(fuzzbolt.Run({"ads", "check", "--data-dir", dir}), kExitBrokenContent);
    EXPECT_EQ(fuzzbolt.err.str(),
              dir +
                  "/ads.json: interstitial.latencySeconds: must be a number of seconds from 0 "
                  "to 600, not -2\n");
    EXPECT_EQ(fuzzbolt.out.str(), "");

    EXPECT_EQ(fuzzbolt.Run({"ads"}), kExitUsageError);
}

}  // namespace
}  // namespace app
