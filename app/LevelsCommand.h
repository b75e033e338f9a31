#pragma once

#include "app/Command.h"

#include <filesystem>
#include <ostream>

class GameDatabase;
namespace engine {
class World;
}

namespace app {

// `fuzzbolt levels check`: loads the content folder the way the game does and prints what it
// holds, or the first broken rule.
class LevelsCommand : public Command {
public:
    // "levels".
    std::string_view Name() const override { return "levels"; }
    // The help line.
    std::string_view Description() const override {
        return "Work with the game data: `levels check` validates the content folder";
    }
    // Declares the `check` action.
    void AddOptions(CLI::App& subcommand) override;
    // Validates the content and prints its summary; kExitBrokenContent when it is broken.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;
};

}  // namespace app
