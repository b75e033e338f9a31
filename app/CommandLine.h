#pragma once

#include "app/AppOptions.h"
#include "app/Command.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The fuzzbolt command line: global options, the subcommands, help, version and exit codes.
// Global options are accepted before or after the subcommand.
class CommandLine {
public:
    // What a run reads and writes besides its arguments.
    struct Context {
        std::ostream* out = nullptr;
        std::ostream* err = nullptr;
        EnvironmentLookup environment;
        std::filesystem::path installedContent;  // used when --content is not given
    };

    // The real process: std::cout, std::cerr, getenv, and the content folder next to the
    // executable (the source tree's content folder when there is none).
    static Context ProcessContext();

    // Builds the parser with every subcommand of the game.
    explicit CommandLine(Context context);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Adds a subcommand; call before Run.
    void Add(std::unique_ptr<Command> command);
    // Parses the arguments (program name excluded), applies the global options, runs the chosen
    // subcommand and returns the exit code.
    int Run(const std::vector<std::string>& args);
    // The same for main's arguments.
    int Run(int argc, const char* const* argv);
    // The options of the last run; nullopt when it stopped before they were resolved.
    const std::optional<AppOptions>& Options() const { return options_; }

private:
    int Parse(std::vector<std::string> reversedArgs);
    int UsageError(const std::string& message, bool showUsage);

    Context context_;
    std::unique_ptr<CLI::App> cli_;
    std::vector<std::pair<std::unique_ptr<Command>, CLI::App*>> commands_;
    std::string dataDirText_;
    std::string contentDirText_;
    std::string logLevelText_ = "info";
    std::optional<AppOptions> options_;
};

}  // namespace app
