/*
 * Drives CommandLine with captured streams and a fixed environment, and checks exit codes, which
 * stream gets the text and which options reach a subcommand. A probe subcommand records the
 * options it is run with, so parsing can be tested without starting the game. The log level is
 * shared by the whole process: running a command line sets it and the harness puts it back.
 */
#include "app/CommandLine.h"

#include "app/ExitCode.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {
namespace {

using testing_support::TempDir;

// A subcommand that only records the options it was run with.
class ProbeCommand : public Command {
public:
    // Keeps a reference to the harness's optional, which must outlive this command. An optional
    // that stays empty means Run was not called.
    explicit ProbeCommand(std::optional<AppOptions>& seen) : seen_(seen) {}
    std::string_view Name() const override { return "probe"; }
    std::string_view Description() const override { return "Record the options"; }
    int Run(const AppOptions& options, std::ostream& out, std::ostream&) override {
        // A copy, so the test can look at the options after the run.
        seen_ = options;
        out << "probed\n";
        return kExitOk;
    }

private:
    std::optional<AppOptions>& seen_;
};

// The command line with the game's subcommands plus `probe`, a fixed environment, and
// captured output.
struct Harness {
    // The command line gets the addresses of out and err, so the harness must stay where it is
    // while commandLine is in use.
    Harness()
        : commandLine({&out, &err,
                       [](const std::string& name) -> std::optional<std::string> {
                           // HOME is the one variable with a value, so XDG settings on the test
                           // machine cannot change the default folders.
                           if (name == "HOME")
                               return "/home/ada";
                           return std::nullopt;
                       },
                       "/opt/content"}) {
        commandLine.Add(std::make_unique<ProbeCommand>(probed));
    }
    // Without this, a test that runs with --log-level error would leave later tests in the process
    // with their messages hidden.
    ~Harness() { engine::Log::SetMinimumLevel(engine::LogLevel::Info); }

    // Members are built in this order and destroyed in reverse: the streams and probed must come
    // before commandLine, which refers to them.
    std::ostringstream out;
    std::ostringstream err;
    std::optional<AppOptions> probed;
    CommandLine commandLine;
};

TEST(CommandLine, ExitCodesAndWhereTheTextGoes) {
    // `play` with good data opens a window only where there is a display; here there is none.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    TempDir temp;
    // Exists but is no folder, so --content must refuse it just like the missing path.
    std::ofstream(temp / "file.txt") << "not a folder";
    const std::string missing = (temp / "missing").string();
    const std::string file = (temp / "file.txt").string();

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> outHas;  // none: stdout stays empty
        std::vector<std::string> errHas;  // none: stderr stays empty
    };
    // Successful rows expect text on the standard output and none on the error stream; failing
    // rows expect the opposite. A --content folder given by hand is checked before the subcommand
    // runs and is a usage error when wrong. The installed default is not checked there, so "probe"
    // works with /opt/content while "play" reports it as broken content. The row with the source
    // content gets past that point and stops at the missing display.
    const Case cases[] = {
        {{"--help"}, kExitOk, {"Usage:", "play", "Open the game in a window", "--data-dir"}, {}},
        {{"play", "--help"}, kExitOk, {"Open the game in a window"}, {}},
        {{"--version"}, kExitOk, {"fuzzbolt " FUZZBOLT_VERSION "\n"}, {}},
        {{"probe"}, kExitOk, {"probed"}, {}},
        {{}, kExitUsageError, {}, {"subcommand", "Usage:", "play"}},
        {{"frobnicate"}, kExitUsageError, {}, {"frobnicate", "Usage:"}},
        {{"--frobnicate", "probe"}, kExitUsageError, {}, {"--frobnicate", "Usage:"}},
        {{"probe", "--frobnicate"}, kExitUsageError, {}, {"--frobnicate", "Usage:"}},
        {{"probe", "play"}, kExitUsageError, {}, {"play", "Usage:"}},
        {{"probe", "--data-dir"}, kExitUsageError, {}, {"--data-dir", "Usage:"}},
        {{"--log-level", "loud", "probe"}, kExitUsageError, {}, {"loud", "info, warning or error"}},
        {{"probe", "--log-level", "INFO"}, kExitUsageError, {}, {"INFO", "info, warning or error"}},
        {{"--content", missing, "probe"}, kExitUsageError, {}, {missing, "not a folder"}},
        {{"probe", "--content", file}, kExitUsageError, {}, {file, "not a folder"}},
        // An empty folder would quietly mean the player's own one.
        {{"--data-dir", "", "probe"}, kExitUsageError, {}, {"--data-dir", "must name a folder"}},
        {{"probe", "--content", ""}, kExitUsageError, {}, {"--content", "must name a folder"}},
        {{"--content", FUZZBOLT_SOURCE_CONTENT_DIR, "play"},
         kExitUsageError,
         {},
         {"no display", "set DISPLAY"}},
        {{"play"}, kExitBrokenContent, {}, {"broken content", "/opt/content"}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& arg : c.args)
            joined += arg + " ";
        SCOPED_TRACE("fuzzbolt " + joined);
        // A fresh harness for each row keeps the captured text and the recorded options of one row
        // out of the next.
        Harness h;
        EXPECT_EQ(h.commandLine.Run(c.args), c.exitCode);
        const std::string out = h.out.str(), err = h.err.str();
        // An empty list is a demand of its own: the stream must have received nothing at all.
        if (c.outHas.empty()) {
            EXPECT_EQ(out, "");
        }
        for (const auto& text : c.outHas)
            EXPECT_NE(out.find(text), std::string::npos) << "stdout lacks '" << text << "':\n"
                                                         << out;
        if (c.errHas.empty()) {
            EXPECT_EQ(err, "");
        }
        for (const auto& text : c.errHas)
            EXPECT_NE(err.find(text), std::string::npos) << "stderr lacks '" << text << "':\n"
                                                         << err;
        // A subcommand runs only after everything else checked out.
        const bool probeShouldRun = !c.outHas.empty() && c.outHas[0] == "probed";
        EXPECT_EQ(h.probed.has_value(), probeShouldRun);
    }
}

TEST(CommandLine, GlobalOptionsWorkOnEitherSideOfTheSubcommand) {
    TempDir temp;
    // The data folder may be missing at this point but the content folder may not, so one is a
    // path that does not exist and the other the temporary folder itself.
    const std::string data = (temp / "not-yet").string();
    const std::string content = temp.Path().string();
    AppOptions expected;
    expected.dataDir = data;
    // --data-dir moves the config folder too, so the settings and the save are both expected below
    // it.
    expected.configDir = data;
    expected.settingsFile = temp / "not-yet" / "settings.json";
    expected.saveFile = temp / "not-yet" / "gamesave.gd";
    expected.contentDir = content;
    expected.logLevel = engine::LogLevel::Error;
    expected.dataDirGiven = true;
    expected.contentDirGiven = true;

    // The options stand before the subcommand, after it, and on both sides; the last row also
    // joins some values with "=".
    const std::vector<std::string> orders[] = {
        {"--data-dir", data, "--content", content, "--log-level", "error", "probe"},
        {"probe", "--data-dir", data, "--content", content, "--log-level", "error"},
        {"--log-level=error", "probe", "--data-dir=" + data, "--content", content},
    };
    for (const auto& args : orders) {
        SCOPED_TRACE(args[0]);
        Harness h;
        ASSERT_EQ(h.commandLine.Run(args), kExitOk) << h.err.str();
        // Compares the options as a whole, so a new field in the comparison must also be filled in
        // expected above. The probe and the command line must agree on them.
        EXPECT_EQ(h.probed, expected);
        EXPECT_EQ(h.commandLine.Options(), expected);
        EXPECT_EQ(engine::Log::MinimumLevel(), engine::LogLevel::Error);
    }
    // Parsing names folders; it does not make them.
    EXPECT_FALSE(std::filesystem::exists(data));
}

TEST(CommandLine, DefaultsComeFromTheEnvironmentAndTheInstalledContent) {
    Harness h;
    // Starts from a level other than the default, so the last check shows that the run set Info
    // and did not merely find it.
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    ASSERT_EQ(h.commandLine.Run(std::vector<std::string>{"probe"}), kExitOk);
    ASSERT_TRUE(h.probed);
    EXPECT_EQ(h.probed->dataDir, "/home/ada/.local/share/fuzzbolt");
    EXPECT_EQ(h.probed->settingsFile, "/home/ada/.config/fuzzbolt/settings.json");
    EXPECT_EQ(h.probed->contentDir, "/opt/content");
    // No --log-level means everything is shown again.
    EXPECT_EQ(engine::Log::MinimumLevel(), engine::LogLevel::Info);
}

TEST(CommandLine, TheProcessFindsAnExistingContentFolder) {
    // The build either copies content/ next to the binary or points at the source tree's.
    EXPECT_TRUE(std::filesystem::is_directory(CommandLine::ProcessContext().installedContent));
}

}  // namespace
}  // namespace app
