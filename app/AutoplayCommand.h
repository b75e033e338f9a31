#pragma once

#include <cstdint>

#include "app/Command.h"
#include "game/tools/AutoPlayer.h"

namespace app {

// `fuzzbolt autoplay`: a bot plays fights of the real level scenes headless, through the game's
// own input, on the fixed clock, with the house advertisements on, and prints one line per fight
// and a summary line of the advertisements. It keeps the save in
// --data-dir, or in a temporary folder when none is given, and quits the way the game does, so
// the quit save runs.
class AutoplayCommand : public Command {
public:
    // "autoplay".
    std::string_view Name() const override { return "autoplay"; }
    // The help line.
    std::string_view Description() const override {
        return "Let a bot play fights headless and print each one";
    }
    // --levels, --seed, --bonus, --ads and --json.
    void AddOptions(CLI::App& subcommand) override;
    // Plays the fights; exit 4 when a level has not moved on after ten minutes.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;

private:
    int levels_ = 0;
    std::uint64_t seed_ = 1;
    AutoPlayer::Bonus bonus_ = AutoPlayer::Bonus::Decline;
    AutoPlayer::Ads ads_ = AutoPlayer::Ads::Skip;
    bool json_ = false;
};

}  // namespace app
