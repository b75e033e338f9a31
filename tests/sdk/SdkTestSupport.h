#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "sdk/analytics/AnalyticsService.h"

namespace sdk_tests {

// Polls until the condition holds or ten seconds have passed; true when it held.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs the service's store check and waits for its outcome.
inline sdk::DependencyStatus Check(sdk::AnalyticsService& service) {
    std::promise<sdk::DependencyStatus> outcome;
    service.CheckDependencies([&](sdk::DependencyStatus status) { outcome.set_value(status); });
    return outcome.get_future().get();
}

}  // namespace sdk_tests
