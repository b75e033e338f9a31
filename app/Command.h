#pragma once

#include "app/AppOptions.h"

#include <ostream>
#include <string_view>

namespace CLI {
class App;
}

namespace app {

// One subcommand of the fuzzbolt program. A new subcommand is a Command subclass in its own
// pair of files plus one Add line in CommandLine's constructor.
class Command {
public:
    virtual ~Command() = default;
    // The word typed on the command line, e.g. "play".
    virtual std::string_view Name() const = 0;
    // The one-line summary shown by --help.
    virtual std::string_view Description() const = 0;
    // Declares the subcommand's own options; the values land in the command's members.
    virtual void AddOptions(CLI::App& /*subcommand*/) {}
    // Does the work after a successful parse and returns the exit code (see ExitCode.h).
    virtual int Run(const AppOptions& options, std::ostream& out, std::ostream& err) = 0;
};

}  // namespace app
