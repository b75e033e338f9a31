#pragma once

#include "app/Command.h"

namespace app {

// `fuzzbolt ads check`: reads ads.json of the data folder as the house ad networks do and
// prints the settings they would serve with (the defaults when there is no file), or names the
// field that is refused.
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
};

}  // namespace app
