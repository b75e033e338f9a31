/*
 * Runs the command line inside the test process and keeps what it wrote, so a test can check exit
 * code, output and errors without starting a program. Run may be called repeatedly on one object:
 * home stays the same, while the output is that of the latest run.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Log.h"
#include "support/TempDir.h"

namespace app {

// `fuzzbolt ARGS...` in-process, with HOME in a folder of its own and captured output.
struct Fuzzbolt {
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
        // The level belongs to the process, so a run with --log-level must not carry over into the
        // next.
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        return code;
    }
    // Every line of standard output as a JSON object.
    std::vector<nlohmann::json> JsonLines() const {
        // parse throws on a line that is not JSON, which fails the calling test.
        std::vector<nlohmann::json> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    testing_support::TempDir home;
    std::ostringstream out;
    std::ostringstream err;
};

}  // namespace app
