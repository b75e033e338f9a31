/*
 * Checks how ads.json becomes settings: what a partial file leaves at its default, what a bad one
 * is refused for, and what a missing, oversized or unusable file leads to. ParseAdSettings works
 * on text and gives either complete settings or an error that names the field; LoadAdSettings adds
 * the file handling and falls back to the defaults. The last test follows the same path through a
 * running world, down to the logged warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdSettings.h"
#include "support/HeadlessWorld.h"
#include "support/TempDir.h"

namespace {

using sdk::AdErrorCode;
using sdk::AdSettings;

TEST(AdSettingsTest, KeysLeftOutKeepTheirDefaults) {
    std::string error;
    const std::optional<AdSettings> settings = sdk::ParseAdSettings(
        R"({"seed": 18446744073709551615, "link": "http://example.com/a?b=c",
            "interstitial": {"fillPercent": 40, "loadError": "timeout", "loadErrorCount": 2},
            "rewarded": {"showError": "show_failed", "ecpm": null},
            "appOpen": {"latencySeconds": 0, "units": {"tier-1": {"loadError": "no_fill"}}}})",
        error);
    // Fatal, because the settings are dereferenced below and an empty optional must not be.
    ASSERT_TRUE(settings) << error;
    AdSettings expected = AdSettings::Defaults();
    // The largest 64-bit value, 2^64 - 1. A double would round it up to 2^64, so it comes through
    // only if the seed is read as an integer.
    expected.seed = 18446744073709551615u;
    expected.link = "http://example.com/a?b=c";
    expected.interstitial.fillPercent = 40;
    expected.interstitial.loadError = AdErrorCode::Timeout;
    expected.interstitial.loadErrorCount = 2;
    expected.rewarded.showError = AdErrorCode::ShowFailed;
    expected.rewarded.ecpm.reset();
    // Set before the copy below: tier-1 names no latency of its own and must inherit the 0.
    expected.appOpen.latencySeconds = 0;
    // A unit starts from appOpen as the file has it, then takes its own keys.
    expected.appOpenUnits["tier-1"] = expected.appOpen;
    expected.appOpenUnits["tier-1"].loadError = AdErrorCode::NoFill;
    // Compares the whole structure, so a default that changed without being named in the file
    // fails here as well.
    EXPECT_EQ(*settings, expected);
    // A unit without an entry gets the appOpen settings as they are.
    EXPECT_EQ(settings->OfAppOpenUnit("tier-2"), expected.appOpen);
}

TEST(AdSettingsTest, RefusesHostileFilesNamingTheField) {
    // A message is the dotted path of the field, the rule and the offending value as JSON. Many
    // values lie just past a limit, such as 101 for a percentage up to 100. The error names belong
    // to their own side: show_failed is known, but not as a loadError, and the number 202 does not
    // stand in for a name. The seed one above the largest is echoed as 1.8446744073709552e+19.
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {"", "is not JSON"},
        {"{\"seed\": 1", "is not JSON"},
        {"[1, 2]", "must be a JSON object, not [1,2]"},
        {R"({"interstitial": 3})", "interstitial: must be an object, not 3"},
        {R"({"interstitial": {"latencySeconds": -1}})",
         "interstitial.latencySeconds: must be a number of seconds from 0 to 600, not -1"},
        {R"({"banner": {"latencySeconds": 1e300}})",
         "banner.latencySeconds: must be a number of seconds from 0 to 600, not 1e+300"},
        {R"({"rewarded": {"latencySeconds": "slow"}})",
         "rewarded.latencySeconds: must be a number of seconds from 0 to 600, not \"slow\""},
        {R"({"rewarded": {"fillPercent": 101}})",
         "rewarded.fillPercent: must be a percentage from 0 to 100, not 101"},
        {R"({"appOpen": {"lengthSeconds": 0}})",
         "appOpen.lengthSeconds: must be a number of seconds from 1 to 600, not 0"},
        {R"({"interstitial": {"loadErrorCount": 2.5}})",
         "interstitial.loadErrorCount: must be a whole number from 0 to 1000000, not 2.5"},
        {R"({"interstitial": {"showErrorCount": 99999999999999999999}})",
         "interstitial.showErrorCount: must be a whole number from 0 to 1000000, not 1e+20"},
        {R"({"interstitial": {"loadError": "show_failed"}})",
         "interstitial.loadError: must be null, \"no_fill\", \"timeout\" or \"not_initialized\", "
         "not \"show_failed\""},
        {R"({"rewarded": {"showError": 202}})",
         "rewarded.showError: must be null, \"not_ready\", \"show_failed\" or \"already_showing\", "
         "not 202"},
        {R"({"banner": {"ecpm": -0.5}})",
         "banner.ecpm: must be null or US dollars from 0 to 100000, not -0.5"},
        {R"({"seed": -3})", "seed: must be a whole number from 0 to 18446744073709551615, not -3"},
        {R"({"seed": 18446744073709551616})",
         "seed: must be a whole number from 0 to 18446744073709551615, not 1.8446744073709552e+19"},
        {"{\"link\": \"javascript:alert(1)\"}",
         "link: must be an http or https address, not \"javascript:alert(1)\""},
        {R"({"link": "file:///etc/passwd"})",
         "link: must be an http or https address, not \"file:///etc/passwd\""},
        {R"({"interstitial": {"lengthSeconds": 3, "closableAfterSeconds": 5}})",
         "interstitial.closableAfterSeconds: must not be more than lengthSeconds (3), not 5"},
        // Keys a format does not have, and misspelt ones, are caught rather than ignored.
        {R"({"banner": {"lengthSeconds": 3}})",
         "banner.lengthSeconds: is not a setting of the house ads"},
        {R"({"rewarded": {"closableAfterSeconds": 3}})",
         "rewarded.closableAfterSeconds: is not a setting of the house ads"},
        {R"({"intersitial": {}})", "intersitial: is not a setting of the house ads"},
        {R"({"appOpen": {"units": {"a b": {}}}})",
         "appOpen.units: a unit identifier must be 1 to 100 printable characters without "
         "spaces, not \"a b\""},
        {R"({"appOpen": {"units": {"t1": []}}})", "appOpen.units.t1: must be an object, not []"},
        {R"({"appOpen": {"units": {"t1": {"fillPercent": "all"}}}})",
         "appOpen.units.t1.fillPercent: must be a percentage from 0 to 100, not \"all\""},
        {R"({"appOpen": {"units": {"t1": {"units": {}}}}})",
         "appOpen.units.t1.units: is not a setting of the house ads"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a message left from the last one cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(sdk::ParseAdSettings(c.json, error)) << c.json;
        // The text must match exactly, so changing a message means changing its row; the JSON is
        // printed to show which row failed.
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(AdSettingsTest, LoadsTheDataFolderFileOrSaysWhyNot) {
    testing_support::TempDir folder;
    // A missing file is no error: the message stays empty and the defaults apply.
    sdk::AdSettingsLoad missing = sdk::LoadAdSettings(folder.Path());
    EXPECT_FALSE(missing.fromFile);
    EXPECT_EQ(missing.error, "");
    EXPECT_EQ(missing.settings, AdSettings::Defaults());

    std::ofstream(folder / "ads.json") << R"({"seed": 9})";
    EXPECT_TRUE(sdk::LoadAdSettings(folder.Path()).fromFile);
    EXPECT_EQ(sdk::LoadAdSettings(folder.Path()).settings.seed, 9u);

    // Opening the stream again empties the file first, so it holds spaces alone, one byte past the
    // limit. Blank text would be refused as not JSON, so the message about size shows that the
    // length is checked before parsing.
    std::ofstream(folder / "ads.json") << std::string(sdk::kMaxAdSettingsBytes + 1, ' ');
    EXPECT_EQ(sdk::LoadAdSettings(folder.Path()).error,
              "ads.json cannot be read or is larger than 64 KiB");

    // The file has to go first, since a folder cannot be created under a name that is taken.
    std::filesystem::remove(folder / "ads.json");
    std::filesystem::create_directory(folder / "ads.json");
    const sdk::AdSettingsLoad aFolder = sdk::LoadAdSettings(folder.Path());
    EXPECT_EQ(aFolder.error, "ads.json is a folder");
    EXPECT_EQ(aFolder.settings, AdSettings::Defaults());
}

TEST(AdSettingsTest, TheGameStartsOnTheDefaultsWithOneWarningForARefusedFile) {
    testing_support::HeadlessWorld world;
    std::filesystem::create_directories(world.World().PersistentDataPath());
    // Written before the screen is fetched below, so the settings it starts with come from this
    // file.
    std::ofstream(world.World().PersistentDataPath() / "ads.json")
        << R"({"rewarded": {"fillPercent": 250}})";
    const sdk::AdScreen& screen = world.World().GetService<sdk::AdScreen>();
    EXPECT_EQ(screen.Settings(), AdSettings::Defaults());
    // The full list of warnings is compared, so a second one from anywhere in the world would fail
    // the test. The text is the file name, the parser's message and the note on the defaults.
    EXPECT_EQ(world.LogLines().Messages(engine::LogLevel::Warning),
              std::vector<std::string>{"ads.json: rewarded.fillPercent: must be a percentage from "
                                       "0 to 100, not 250; the house ads use their defaults"});
}

}  // namespace
