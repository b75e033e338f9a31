#include "app/CommandLine.h"

#include "app/ExitCode.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace app {
namespace {

using testing_support::TempDir;

// `fuzzbolt ARGS...` in-process, with HOME in a folder of its own and captured output.
struct Autoplay {
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        const std::string homeDir = home.Path().string();
        CommandLine commandLine({&out, &err,
                                 [homeDir](const std::string& name) -> std::optional<std::string> {
                                     if (name == "HOME")
                                         return homeDir;
                                     return std::nullopt;
                                 },
                                 FUZZBOLT_SOURCE_CONTENT_DIR});
        const int code = commandLine.Run(args);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        return code;
    }

    TempDir home;
    std::ostringstream out;
    std::ostringstream err;
};

TEST(AutoplayCommand, BadArgumentsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"autoplay"},
        {"autoplay", "--levels"},
        {"autoplay", "--levels", "0"},
        {"autoplay", "--levels", "-2"},
        {"autoplay", "--levels", "five"},
        {"autoplay", "--levels", "3x"},
        {"autoplay", "--levels", "99999999999"},
        {"autoplay", "--levels", "1", "--seed", "-1"},
        {"autoplay", "--levels", "1", "--seed", "seed"},
        {"autoplay", "--levels", "1", "extra"},
    };
    for (const auto& args : cases) {
        Autoplay run;
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(run.Run(args), kExitUsageError);
        EXPECT_EQ(run.out.str(), "");
        EXPECT_NE(run.err.str().find("Usage:"), std::string::npos) << run.err.str();
    }
}

}  // namespace
}  // namespace app
