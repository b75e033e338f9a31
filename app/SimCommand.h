#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Command.h"

namespace CLI {
class Option;
}

namespace app {

// `fuzzbolt sim`: one fight of the real battle scene, or one bonus level drawn along a path,
// headless on the fixed clock, in a temporary data folder, so designers can try boards without
// touching the player's save.
class SimCommand : public Command {
public:
    // "sim".
    std::string_view Name() const override { return "sim"; }
    // The help line.
    std::string_view Description() const override {
        return "Run one fight headless and print its result";
    }
    // --level or --bonus, --player, --enemy, --path, --seed and --json.
    void AddOptions(CLI::App& subcommand) override;
    // Runs the fight; exit 4 when it has not ended after ten minutes of game time.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;

private:
    int level_ = 0;
    int bonus_ = 0;                       // a bonus record instead of a level
    CLI::Option* bonusOption_ = nullptr;  // given when a bonus record is run
    std::vector<int> path_;
    std::string player_ = "000000001000000000000000000000000000000000000";
    std::string enemy_;
    std::uint64_t seed_ = 1;
    bool json_ = false;
};

}  // namespace app
