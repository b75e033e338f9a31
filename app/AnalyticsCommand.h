#pragma once

#include "app/Command.h"

namespace CLI {
class Option;
}

namespace app {

// `fuzzbolt analytics report [--json]` and `fuzzbolt analytics events [--last N] [--json]`:
// what the analytics service stored in the data folder, for a designer. Both read the database
// without changing it; a missing one gives an empty answer (exit 0), a broken one exit 3.
class AnalyticsCommand : public Command {
public:
    // "analytics".
    std::string_view Name() const override { return "analytics"; }
    // The help line.
    std::string_view Description() const override {
        return "Report the level funnel, sessions and ads from the stored analytics events";
    }
    // Declares `report` with --json and `events` with --last and --json.
    void AddOptions(CLI::App& subcommand) override;
    // Runs the chosen one of the two.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;

private:
    int Report(const AppOptions& options, std::ostream& out, std::ostream& err) const;
    int Events(const AppOptions& options, std::ostream& out, std::ostream& err) const;

    CLI::App* report_ = nullptr;
    CLI::App* events_ = nullptr;
    // Read from the parsed options, so a second run of the same command line starts clean.
    CLI::Option* reportJson_ = nullptr;
    CLI::Option* eventsJson_ = nullptr;
    CLI::Option* last_ = nullptr;
};

}  // namespace app
