/*
 * Prints the player's progress or wipes it. AddOptions keeps pointers to the two subcommands and
 * their flags, and Run reads them after parsing to pick Show or Reset. Show starts a headless
 * world and reads the record through the game's own loading code, so it can write to disk. Reset
 * works on the files alone, without a world, and without --yes it lists what it found and stops.
 */
#include "app/SaveCommand.h"

#include "app/ExitCode.h"
#include "app/GameBoot.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/core/StoredKeys.h"
#include "game/ui/GameTutorial.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace app {
namespace {

bool IsTutorialKey(std::string_view key) {
    return std::find(GameTutorial::kStoredKeys.begin(), GameTutorial::kStoredKeys.end(), key) !=
           GameTutorial::kStoredKeys.end();
}

// The stored-settings keys that belong to the player's progress.
std::vector<std::string> ProgressKeys(const engine::StoredSettings& settings) {
    // The key is a pattern with a "{0}" placeholder, so the text before it is the prefix that the
    // stored keys share. Without a placeholder, find gives npos and substr keeps the whole
    // pattern.
    const std::string_view pattern = PlayerSave::has_merged_champ;
    const std::string_view mergedPrefix = pattern.substr(0, pattern.find("{0}"));
    std::vector<std::string> keys;
    for (const std::string& key : settings.Keys())
        if (key == StoredKeys::old_player || key.starts_with(mergedPrefix) || IsTutorialKey(key))
            keys.push_back(key);
    return keys;
}

}  // namespace

void SaveCommand::AddOptions(CLI::App& subcommand) {
    // Exactly one subcommand must be given. Run relies on this: it tests for reset alone and takes
    // the other case to be show.
    subcommand.require_subcommand(1);
    show_ = subcommand.add_subcommand(
        "show", "Open the save as the game does at start-up and print its five fields");
    json_ = show_->add_flag("--json")->description(
        "Print the record's JSON text as stored, on one line");
    reset_ = subcommand.add_subcommand(
        "reset", "Delete the save file and the progress flags of the stored settings");
    yes_ = reset_->add_flag("--yes")->description(
        "Really delete; without it, only list what would go");
}

int SaveCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    if (reset_->parsed())
        return Reset(options, out, err);
    return Show(options, out, err);
}

int SaveCommand::Show(const AppOptions& options, std::ostream& out, std::ostream& err) const {
    // The folders must be ready before the world starts, since loading the record below also saves
    // it again.
    if (!GameBoot::PrepareFolders(options, err))
        return kExitUsageError;
    const std::unique_ptr<engine::World> world = GameBoot::StartHeadless(options, err);
    if (!world)
        return kExitBrokenContent;
    // The holder's creation step: loads (or sets aside) the file, re-saves it, sets
    // "old_player", exactly as a start of the game would.
    const Kelm::GameSaveFile& record = Kelm::SaveLoad::SaveFile();
    if (json_->count() > 0) {
        out << record.ToJson() << "\n";
        return GameBoot::ExitCode(kExitOk, options, err);
    }
    out << "curGameLevel: " << record.CurrentGameLevel() << "\n"
        << "gold: " << record.Gold() << "\n"
        << "boughtFuzzle: " << record.BoughtFuzzle() << "\n"
        << "boughtTinbolt: " << record.BoughtTinbolt() << "\n"
        << "player_board: " << engine::Printable(record.PlayerBoard()) << "\n";
    return GameBoot::ExitCode(kExitOk, options, err);
}

int SaveCommand::Reset(const AppOptions& options, std::ostream& out, std::ostream& err) const {
    const bool really = yes_->count() > 0;
    engine::StoredSettings settings(options.settingsFile);
    // Without --yes this only looks: nothing on disk may change, not even an unreadable
    // settings file being set aside.
    if (really)
        settings.Load();
    else
        settings.LoadReadOnly();
    // The keys are copied into a list of their own first, so deleting them later does not disturb
    // a walk over the settings.
    const std::vector<std::string> keys = ProgressKeys(settings);
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as a file
    // here, and remove then deletes the link itself. A failed query counts as no file.
    const bool hasFile =
        std::filesystem::exists(std::filesystem::symlink_status(options.saveFile, ec));

    if (!really) {
        out << (hasFile || !keys.empty() ? "Would delete:\n" : "Nothing to delete.\n");
        if (hasFile)
            out << "  file " << options.saveFile.string() << "\n";
        for (const std::string& key : keys)
            out << "  setting " << key << " in " << options.settingsFile.string() << "\n";
        err << "fuzzbolt: nothing was deleted; run `fuzzbolt save reset --yes` to delete\n";
        // A listing ends with an error code even when there was nothing to delete, so a script
        // cannot mistake it for a finished reset.
        return kExitUsageError;
    }

    // The file goes first: if it cannot be deleted, the command stops before a progress flag is
    // touched.
    if (hasFile && !std::filesystem::remove(options.saveFile, ec)) {
        err << "fuzzbolt: could not delete " << options.saveFile.string() << ": " << ec.message()
            << "\n";
        return kExitUsageError;
    }
    for (const std::string& key : keys)
        settings.DeleteKey(key);
    // The "Deleted" lines wait until the settings are written, so they are not printed for a reset
    // that failed halfway.
    if (!settings.Save()) {
        err << "fuzzbolt: could not write " << options.settingsFile.string() << "\n";
        return kExitUsageError;
    }
    if (hasFile)
        out << "Deleted " << options.saveFile.string() << "\n";
    for (const std::string& key : keys)
        out << "Deleted setting " << key << "\n";
    if (!hasFile && keys.empty())
        out << "Nothing to delete.\n";
    return kExitOk;
}

}  // namespace app
