#pragma once

#include "engine/Log.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app {

// Looks up an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Where the game keeps and finds its files, and how much it logs: the global command line
// options with every folder resolved.
struct AppOptions {
    // The global options as typed; an empty path means the option was not given.
    struct Flags {
        std::filesystem::path dataDir;
        std::filesystem::path contentDir;
        engine::LogLevel logLevel = engine::LogLevel::Info;
    };

    // Resolves the folders from the flags, the environment and the installed content folder.
    // Touches no file. Returns nullopt and sets `error` when no data folder can be found.
    static std::optional<AppOptions> Resolve(const Flags& flags,
                                             const EnvironmentLookup& environment,
                                             const std::filesystem::path& installedContent,
                                             std::string& error);
    // The real process environment.
    static std::optional<std::string> ProcessEnvironment(const std::string& name);

    bool operator==(const AppOptions&) const = default;

    std::filesystem::path dataDir;       // persistent data: the save file
    std::filesystem::path configDir;     // stored settings
    std::filesystem::path settingsFile;  // <configDir>/settings.json
    std::filesystem::path saveFile;      // <dataDir>/gamesave.gd
    std::filesystem::path contentDir;    // game data, read only
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool dataDirGiven = false;     // the folders come from --data-dir, not from the defaults
    bool contentDirGiven = false;  // the game data comes from --content
};

}  // namespace app
