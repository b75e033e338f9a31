/*
 * Builds one parser from the global options and the subcommands, then runs the command the user
 * chose. Both Run overloads reverse their arguments and hand them to Parse, which finds the
 * command, resolves the folders, sets the log level and only then starts the command. Mistakes
 * found on the way end in UsageError, so no command sees unresolved options.
 */
#include "app/CommandLine.h"

#include "app/AdsCommand.h"
#include "app/AnalyticsCommand.h"
#include "app/AutoplayCommand.h"
#include "app/EconomyCommand.h"
#include "app/EditLevelsCommand.h"
#include "app/ExitCode.h"
#include "app/LevelsCommand.h"
#include "app/PlayCommand.h"
#include "app/SaveCommand.h"
#include "app/SimCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <system_error>

namespace app {
namespace {

constexpr const char* kExitCodes =
    "Exit codes: 0 ok, 2 usage error, 3 broken content, 4 a sim fight or an autoplay level "
    "that did not end, 5 the progress could not be saved, 6 a worker of `levels strength` "
    "failed, 130 / 143 ended by SIGINT / SIGTERM (after the quit save).";

// CLI11 takes an empty result as acceptance and other text as the error message.
std::string CheckLogLevel(const std::string& text) {
    engine::LogLevel level;
    if (engine::ParseLogLevel(text, level))
        return {};
    return "must be info, warning or error, not '" + text + "'";
}

// A folder option given an empty value would quietly mean "not given" (the player's own
// folders), so it is refused.
CLI::Validator NamesAFolder() {
    return CLI::Validator(
        [](const std::string& text) {
            return text.empty() ? std::string("must name a folder, not be empty") : std::string();
        },
        "", "folder");
}

}  // namespace

CommandLine::Context CommandLine::ProcessContext() {
    Context context{&std::cout, &std::cerr, &AppOptions::ProcessEnvironment,
                    FUZZBOLT_SOURCE_CONTENT_DIR};
    // On Linux this link names the running program, so the lookup does not depend on the current
    // folder. A program at /opt/game/fuzzbolt finds /opt/game/content. The error_code overloads do
    // not throw for a failed lookup, and the folder set above then stays in use.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && std::filesystem::is_directory(exe.parent_path() / "content", ec))
        context.installedContent = exe.parent_path() / "content";
    return context;
}

CommandLine::CommandLine(Context context)
    : context_(std::move(context)),
      cli_(std::make_unique<CLI::App>("Fuzzbolt: merge champions, then watch them fight.",
                                      "fuzzbolt")) {
    CLI::App& cli = *cli_;
    cli.set_version_flag("--version", "fuzzbolt " FUZZBOLT_VERSION, "Print the version and exit");
    // Zero subcommands is allowed here so that Parse can answer that case with its own message.
    cli.require_subcommand(0, 1);
    // Subcommands hand options they do not know to this app, so the global options below work
    // on either side of the subcommand. Must be set before the subcommands are added.
    cli.fallthrough();
    cli.add_option("--data-dir", dataDirText_,
                   "Keep the save file and the settings in DIR (default: "
                   "$XDG_DATA_HOME/fuzzbolt and $XDG_CONFIG_HOME/fuzzbolt)")
        ->type_name("DIR")
        ->check(NamesAFolder());
    cli.add_option("--content", contentDirText_,
                   "Folder with the game data (default: the installed content folder)")
        ->type_name("DIR")
        ->check(NamesAFolder());
    cli.add_option("--log-level", logLevelText_,
                   "Lowest level of log line shown: info, warning or error (default: info)")
        ->type_name("LEVEL")
        ->check(CheckLogLevel);
    cli.footer(kExitCodes);

    // The game's subcommands, in the order --help lists them.
    Add(std::make_unique<PlayCommand>());
    Add(std::make_unique<SaveCommand>());
    Add(std::make_unique<EconomyCommand>());
    Add(std::make_unique<LevelsCommand>());
    Add(std::make_unique<EditLevelsCommand>());
    Add(std::make_unique<SimCommand>());
    Add(std::make_unique<AutoplayCommand>());
    Add(std::make_unique<AnalyticsCommand>());
    Add(std::make_unique<AdsCommand>());
}

CommandLine::~CommandLine() = default;

// Keeps the command beside the CLI::App that stands for it, which is how Parse finds the command
// to run. The parser owns that CLI::App, so the pointer is valid as long as cli_ is. Options may
// be bound to the command's members; moving the unique_ptr leaves the command at the same address,
// so those bindings hold.
void CommandLine::Add(std::unique_ptr<Command> command) {
    CLI::App* subcommand =
        cli_->add_subcommand(std::string(command->Name()), std::string(command->Description()));
    subcommand->footer(std::string("The global options --data-dir, --content and --log-level work "
                                   "here too; see fuzzbolt --help.\n") +
                       kExitCodes);
    command->AddOptions(*subcommand);
    commands_.emplace_back(std::move(command), subcommand);
}

int CommandLine::Run(const std::vector<std::string>& args) {
    // CLI11 takes a vector of arguments from the back, so {"ads", "check"} must arrive as
    // {"check", "ads"}.
    return Parse(std::vector<std::string>(args.rbegin(), args.rend()));
}

int CommandLine::Run(int argc, const char* const* argv) {
    std::vector<std::string> reversed;
    // Stops before index 0, the program name; with argc 0 or 1 the list is empty.
    for (int i = argc - 1; i > 0; --i)
        reversed.emplace_back(argv[i]);
    return Parse(std::move(reversed));
}

int CommandLine::Parse(std::vector<std::string> reversedArgs) {
    // Cleared first, so a run that stops early does not leave the options of the run before it.
    options_.reset();
    std::ostream& out = *context_.out;
    std::ostream& err = *context_.err;
    // CLI11 reports help and version requests as exceptions too. They derive from ParseError, so
    // their handlers must come first, or asking for help would end as a usage error.
    try {
        cli_->parse(reversedArgs);
    } catch (const CLI::CallForHelp& e) {
        return cli_->exit(e, out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return cli_->exit(e, out, err);
    } catch (const CLI::CallForVersion& e) {
        return cli_->exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what(), true);
    }

    Command* chosen = nullptr;
    // The parser lets at most one subcommand through, so there is no second match to overwrite the
    // first.
    for (auto& [command, subcommand] : commands_) {
        if (subcommand->parsed())
            chosen = command.get();
    }
    if (!chosen)
        return UsageError("choose a subcommand", true);

    AppOptions::Flags flags;
    flags.dataDir = dataDirText_;
    flags.contentDir = contentDirText_;
    // The result can be ignored: typed text has already passed CheckLogLevel, and otherwise this
    // is the default, info.
    engine::ParseLogLevel(logLevelText_, flags.logLevel);
    std::string error;
    std::optional<AppOptions> options =
        AppOptions::Resolve(flags, context_.environment, context_.installedContent, error);
    if (!options)
        return UsageError(error, false);
    std::error_code ec;
    // Tests only a folder named by --content, not the installed one. With the error_code a path
    // that cannot be examined counts as no folder and does not throw.
    if (!flags.contentDir.empty() && !std::filesystem::is_directory(flags.contentDir, ec))
        return UsageError("--content: '" + flags.contentDir.string() + "' is not a folder", false);

    options_ = std::move(options);
    // Set before the command starts, so the command's own log lines obey the chosen level.
    engine::Log::SetMinimumLevel(options_->logLevel);
    return chosen->Run(*options_, out, err);
}

int CommandLine::UsageError(const std::string& message, bool showUsage) {
    *context_.err << "fuzzbolt: " << message << "\n";
    // help() shows the chosen subcommand's usage when the mistake came after it.
    if (showUsage)
        *context_.err << "\n" << cli_->help();
    return kExitUsageError;
}

}  // namespace app
