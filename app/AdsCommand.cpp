/*
 * Loads the ad settings from the data folder and either prints them, as text or JSON, or reports
 * why they were refused. AddOptions must run before Run, because Run asks the option stored there
 * whether JSON was wanted.
 */
#include "app/AdsCommand.h"

#include <CLI/CLI.hpp>

#include "app/ExitCode.h"
#include "engine/Log.h"
#include "sdk/ads/AdSettings.h"

namespace app {

void AdsCommand::AddOptions(CLI::App& subcommand) {
    CLI::App* check = subcommand.add_subcommand(
        "check", "Read ads.json of the data folder and print the settings");
    json_ = check->add_flag("--json")->description("Print the settings as a whole ads.json");
    subcommand.require_subcommand(1);
}

int AdsCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    const sdk::AdSettingsLoad load = sdk::LoadAdSettings(options.dataDir);
    const std::string folder = engine::Printable(options.dataDir.string());
    // Checked before anything goes to out, so a refused file never leaves half an answer there.
    if (!load.error.empty()) {
        err << folder << "/" << load.error << "\n";
        return kExitBrokenContent;
    }
    // JSON mode leaves out the heading, so the output can be saved as a file as it is.
    if (json_->count() > 0) {
        out << sdk::AdSettingsJson(load.settings) << "\n";
        return kExitOk;
    }
    if (load.fromFile)
        out << "Settings from " << folder << "/" << sdk::kAdSettingsFileName << ":\n";
    else
        out << "No " << sdk::kAdSettingsFileName << " in " << folder
            << ": the house ads use their defaults:\n";
    out << sdk::DescribeAdSettings(load.settings);
    return kExitOk;
}

}  // namespace app
