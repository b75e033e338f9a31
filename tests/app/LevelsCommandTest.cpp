#include "app/CommandLine.h"

#include "app/ExitCode.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace app {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(LevelsCommand, ChecksTheContentAsTheGameLoadsIt) {
    TempDir temp;
    const fs::path broken = temp / "broken";
    fs::copy(FUZZBOLT_SOURCE_CONTENT_DIR, broken, fs::copy_options::recursive);
    std::ofstream(broken / "levels.txt", std::ios::app) << "0001\n";

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> outHas;  // none: stdout stays empty
        std::vector<std::string> errHas;  // none: stderr stays empty
    };
    const Case cases[] = {
        {{"levels", "check"},
         kExitOk,
         {"is valid", "enemy boards", "lines: 2", "0 Fuzzle (melee): ", "top Fuzzle_",
          "1 Tinbolt (ranged): ", "environments: ", "bonus levels: "},
         {}},
        {{"levels", "check", "--content", broken.string()},
         kExitBrokenContent,
         {},
         {"broken content", "levels.txt line ", "has 4 characters"}},
        {{"--content", broken.string(), "play"}, kExitBrokenContent, {}, {"levels.txt line "}},
        {{"levels"}, kExitUsageError, {}, {"check"}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& arg : c.args)
            joined += arg + " ";
        SCOPED_TRACE("fuzzbolt " + joined);
        std::ostringstream out, err;
        CommandLine commandLine({&out, &err,
                                 [](const std::string& name) -> std::optional<std::string> {
                                     if (name == "HOME")
                                         return "/home/ada";
                                     return std::nullopt;
                                 },
                                 FUZZBOLT_SOURCE_CONTENT_DIR});
        EXPECT_EQ(commandLine.Run(c.args), c.exitCode);
        if (c.outHas.empty()) {
            EXPECT_EQ(out.str(), "");
        }
        for (const auto& text : c.outHas)
            EXPECT_NE(out.str().find(text), std::string::npos) << "stdout lacks '" << text << "':\n"
                                                               << out.str();
        if (c.errHas.empty()) {
            EXPECT_EQ(err.str(), "");
        }
        for (const auto& text : c.errHas)
            EXPECT_NE(err.str().find(text), std::string::npos) << "stderr lacks '" << text << "':\n"
                                                               << err.str();
    }
}

}  // namespace
}  // namespace app
