#pragma once

#include "app/Command.h"

namespace CLI {
class Option;
}

namespace app {

// `fuzzbolt save show [--json]` and `fuzzbolt save reset --yes`: look at or wipe the player's
// progress (the save file and the progress flags of the stored settings).
class SaveCommand : public Command {
public:
    // "save".
    std::string_view Name() const override { return "save"; }
    // The help line.
    std::string_view Description() const override { return "Show or reset the player's progress"; }
    // Declares `show` with --json and `reset` with --yes.
    void AddOptions(CLI::App& subcommand) override;
    // Runs the chosen one of the two.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;

private:
    // Opens the save the way the game does at start-up and prints it.
    int Show(const AppOptions& options, std::ostream& out, std::ostream& err) const;
    // Deletes the save file and the progress flags (with --yes), or lists them.
    int Reset(const AppOptions& options, std::ostream& out, std::ostream& err) const;

    CLI::App* show_ = nullptr;
    CLI::App* reset_ = nullptr;
    // Read from the parsed options, so a second run of the same command line starts clean.
    CLI::Option* json_ = nullptr;
    CLI::Option* yes_ = nullptr;
};

}  // namespace app
