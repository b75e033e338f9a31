/*
 * Checks how AppOptions::Resolve turns flags, environment variables and the installed content
 * folder into the paths the program uses. The environment comes in as a lookup function, so the
 * tests hand over a fixed map and do not depend on the machine's own variables. Failure shows as
 * an empty result with a reason in the error string.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <map>

namespace app {
namespace {

EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
    // The lambda owns the map, so the lookup stays valid after this function returns. A missing
    // name gives nullopt while a variable set to nothing gives an empty string, and the cases
    // below need that difference.
    return
        [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
            auto found = variables.find(name);
            if (found == variables.end())
                return std::nullopt;
            return found->second;
        };
}

TEST(AppOptions, ResolvesDataAndConfigFolders) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        // An empty path means that --data-dir was not given; the last check in the loop relies on
        // this.
        std::filesystem::path dataDirFlag;
        std::filesystem::path data;
        std::filesystem::path config;
    };
    // HOME is set as well, so the first case also shows that the XDG variables win over it.
    const std::map<std::string, std::string> xdg = {
        {"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CONFIG_HOME", "/xdg/config"}};
    // The two folders are resolved separately: with just XDG_CONFIG_HOME set, the data folder
    // still falls back to HOME. An empty or relative XDG value counts as unset. --data-dir
    // replaces both folders as given, without adding "fuzzbolt".
    const Case cases[] = {
        {"xdg set", xdg, "", "/xdg/data/fuzzbolt", "/xdg/config/fuzzbolt"},
        {"xdg unset",
         {{"HOME", "/home/ada"}},
         "",
         "/home/ada/.local/share/fuzzbolt",
         "/home/ada/.config/fuzzbolt"},
        {"xdg empty or relative",
         {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "rel/config"}},
         "",
         "/home/ada/.local/share/fuzzbolt",
         "/home/ada/.config/fuzzbolt"},
        {"only one xdg set",
         {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "/xdg/config"}},
         "",
         "/home/ada/.local/share/fuzzbolt",
         "/xdg/config/fuzzbolt"},
        {"--data-dir beats xdg", xdg, "/games/fb", "/games/fb", "/games/fb"},
        {"--data-dir needs no home", {}, "saves", "saves", "saves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        AppOptions::Flags flags;
        flags.dataDir = c.dataDirFlag;
        auto options =
            AppOptions::Resolve(flags, FakeEnvironment(c.environment), "/opt/content", error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->dataDir, c.data);
        EXPECT_EQ(options->configDir, c.config);
        // Settings follow the config folder and the save follows the data folder. With --data-dir
        // "saves" both meet, as saves/settings.json and saves/gamesave.gd.
        EXPECT_EQ(options->settingsFile, c.config / "settings.json");
        EXPECT_EQ(options->saveFile, c.data / "gamesave.gd");
        EXPECT_EQ(options->dataDirGiven, !c.dataDirFlag.empty());
    }
}

TEST(AppOptions, ContentFlagReplacesTheInstalledFolderAndLogLevelPassesThrough) {
    std::string error;
    auto env = FakeEnvironment({{"HOME", "/home/ada"}});
    auto installed = AppOptions::Resolve({}, env, "/opt/content", error);
    AppOptions::Flags flags;
    flags.contentDir = "mine";
    flags.logLevel = engine::LogLevel::Warning;
    auto given = AppOptions::Resolve(flags, env, "/opt/content", error);
    // Both results are read through the optional below, so the test must stop if either is empty.
    ASSERT_TRUE(installed && given);
    EXPECT_EQ(installed->contentDir, "/opt/content");
    EXPECT_EQ(installed->logLevel, engine::LogLevel::Info);
    EXPECT_EQ(given->contentDir, "mine");
    EXPECT_EQ(given->logLevel, engine::LogLevel::Warning);
}

TEST(AppOptions, WithoutHomeXdgOrDataDirThereIsNoDataFolder) {
    std::string error;
    // Data found but no config folder is as unusable as nothing at all.
    for (auto env : {FakeEnvironment({}), FakeEnvironment({{"XDG_DATA_HOME", "/xdg/data"}})}) {
        EXPECT_FALSE(AppOptions::Resolve({}, env, "/opt/content", error));
        // The message must name the flag that gets the player out of this state.
        EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace app
