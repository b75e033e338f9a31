#pragma once

#include "app/Command.h"

namespace app {

// `fuzzbolt play`: opens the game in a window.
class PlayCommand : public Command {
public:
    // "play".
    std::string_view Name() const override { return "play"; }
    // The help line.
    std::string_view Description() const override { return "Open the game in a window"; }
    // Opens the window and runs the game until it is closed.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;
};

}  // namespace app
