#pragma once

#include "app/Command.h"

#include <filesystem>
#include <ostream>
#include <string>

class GameDatabase;
namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

// `fuzzbolt levels`: the designer's view of the game data. `check` loads the content folder
// the way the game does and prints what it holds, or the first broken rule; `power` prints the
// quick strength estimate of every level, `duplicates` the levels that share a board, and
// `strength` the strength that wins each level, measured by fighting it.
class LevelsCommand : public Command {
public:
    // "levels".
    std::string_view Name() const override { return "levels"; }
    // The help line.
    std::string_view Description() const override {
        return "Work with the game data: check it, estimate the levels, find repeated boards, "
               "measure the strength each level needs";
    }
    // Declares the actions and their options.
    void AddOptions(CLI::App& subcommand) override;
    // Runs the chosen action; kExitBrokenContent when the content is broken.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;

private:
    // `power`: the estimate of every level, as a table or JSON.
    void PrintPower(const GameDatabase& db, std::ostream& out) const;
    // `duplicates`: the shared boards with their levels, then the number of distinct boards.
    void PrintDuplicates(const GameDatabase& db, std::ostream& out) const;
    // False, with the reason on `err`, for `strength` options that cannot work together or a
    // plot that cannot be written.
    bool StrengthArgumentsFit(std::ostream& err) const;
    // `strength` over a list of `levelCount` levels.
    int Strength(const AppOptions& options, int levelCount, std::ostream& out,
                 std::ostream& err) const;

    CLI::App* power_ = nullptr;
    CLI::App* duplicates_ = nullptr;
    CLI::App* strength_ = nullptr;
    CLI::Option* toOption_ = nullptr;       // given: the last level is not the list's last
    CLI::Option* workersOption_ = nullptr;  // given: not one worker per core
    bool json_ = false;
    int from_ = 0;
    int to_ = 0;
    int seeds_ = 3;
    int workers_ = 1;
    std::string plot_;  // the SVG file to draw, or empty
};

}  // namespace app
