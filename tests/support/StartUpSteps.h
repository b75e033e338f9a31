#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"

namespace testing_support {

// The step lines of the start-up sequence, in their order.
inline const std::vector<std::string> kEveryStartUpStep{"=== Step ATT ===",
                                                        "=== Step AppsFlyers ===",
                                                        "=== Step LoadSceneAsync ===",
                                                        "=== Step Firebase ===",
                                                        "=== Step AOA ===",
                                                        "=== Step Ads ===",
                                                        "=== Step LoadSceneAsync Done ===",
                                                        "=== Step Show AOA ==="};

// The step lines the start-up sequence has logged so far, in order.
inline std::vector<std::string> StartUpStepLines(const engine::LogCapture& log) {
    std::vector<std::string> steps;
    for (const std::string& line : log.Messages(engine::LogLevel::Info))
        if (line.rfind("=== Step ", 0) == 0)
            steps.push_back(line);
    return steps;
}

}  // namespace testing_support
