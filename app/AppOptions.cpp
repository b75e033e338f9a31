/*
 * Works out the folders and files the game uses from the flags, the environment and the installed
 * content folder. One given data folder serves for both the save and the settings; otherwise each
 * gets its own XDG base. The environment comes in as a function, so Resolve can run against
 * made-up variables.
 */
#include "app/AppOptions.h"

#include <cstdlib>

namespace app {
namespace {

// A base folder after the XDG rules: the variable when it holds an absolute path, otherwise
// $HOME/<fallback>. Empty when neither is usable.
std::filesystem::path XdgBase(const EnvironmentLookup& environment, const std::string& variable,
                              const std::filesystem::path& fallback) {
    // A relative value counts as unset: XDG_DATA_HOME=data with HOME=/home/u gives
    // /home/u/.local/share.
    if (auto value = environment(variable); value && std::filesystem::path(*value).is_absolute())
        return *value;
    if (auto home = environment("HOME"); home && !home->empty())
        return std::filesystem::path(*home) / fallback;
    return {};
}

}  // namespace

std::optional<AppOptions> AppOptions::Resolve(const Flags& flags,
                                              const EnvironmentLookup& environment,
                                              const std::filesystem::path& installedContent,
                                              std::string& error) {
    AppOptions options;
    if (!flags.dataDir.empty()) {
        options.dataDir = flags.dataDir;
        options.configDir = flags.dataDir;
        options.dataDirGiven = true;
    } else {
        std::filesystem::path dataBase = XdgBase(environment, "XDG_DATA_HOME", ".local/share");
        std::filesystem::path configBase = XdgBase(environment, "XDG_CONFIG_HOME", ".config");
        // Both bases are required, but HOME is not if both XDG variables hold absolute paths.
        if (dataBase.empty() || configBase.empty()) {
            error =
                "cannot tell where to keep the game's data: HOME is not set; pass --data-dir DIR";
            return std::nullopt;
        }
        options.dataDir = dataBase / "fuzzbolt";
        options.configDir = configBase / "fuzzbolt";
    }
    // Derived after the branches, so with --data-dir both files end up side by side in that
    // folder.
    options.settingsFile = options.configDir / "settings.json";
    options.saveFile = options.dataDir / "gamesave.gd";
    options.contentDir = flags.contentDir.empty() ? installedContent : flags.contentDir;
    options.contentDirGiven = !flags.contentDir.empty();
    options.logLevel = flags.logLevel;
    return options;
}

std::optional<std::string> AppOptions::ProcessEnvironment(const std::string& name) {
    // Copied at once, since a later change to the environment may invalidate the pointer from
    // getenv.
    if (const char* value = std::getenv(name.c_str()))
        return std::string(value);
    return std::nullopt;
}

}  // namespace app
