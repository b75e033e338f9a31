#pragma once

#include "app/Command.h"

namespace CLI {
class Option;
}

namespace app {

// `fuzzbolt ads check [--json]`: reads ads.json of the data folder as the house ad networks do
// and prints the settings they would serve with (the defaults when there is no file), or names
// the field that is refused. With --json the settings are a whole ads.json to start from.
class AdsCommand : public Command {
public:
    // "ads".
    std::string_view Name() const override { return "ads"; }
    // The help line.
    std::string_view Description() const override {
        return "Check the house ads' settings: `ads check` reads ads.json of the data folder";
    }
    // Declares the `check` action.
    void AddOptions(CLI::App& subcommand) override;
    // Prints the settings; kExitBrokenContent when ads.json is refused.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;

private:
    // Read from the parsed options, so a second run of the same command line starts clean.
    CLI::Option* json_ = nullptr;
};

}  // namespace app
