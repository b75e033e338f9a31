#pragma once

#include "app/Command.h"

#include <cstdint>

namespace app {

// `fuzzbolt economy`: prints prices, earnings and bonus levels for a range of levels, as a
// table or as JSON, so the balance can be read without playing.
class EconomyCommand : public Command {
public:
    // "economy".
    std::string_view Name() const override { return "economy"; }
    // The help line.
    std::string_view Description() const override {
        return "Print unit prices, earnings and bonus levels per level";
    }
    // --from, --to, --bought and --json.
    void AddOptions(CLI::App& subcommand) override;
    // Checks the range and prints one row per level.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;

private:
    int from_ = 0;
    int to_ = 30;
    int bought_ = 1;
    bool json_ = false;
};

}  // namespace app
