#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/EventReader.h"

namespace Orvane {

// What the stored analytics events tell a designer: the level funnel, the sessions and the
// advertisements by kind.
struct AnalyticsReport {
    // One level's line of the funnel. Levels are the displayed, 1-based numbers.
    struct Level {
        int level = 0;
        int starts = 0;
        int passes = 0;
        int fails = 0;
        // Passes over fights that ended; empty while none ended.
        std::optional<double> winRate;
        // The median number of starts it took to pass, per pass; empty while none passed.
        std::optional<double> medianAttempts;
    };
    // One kind of advertisement.
    struct Ads {
        std::string kind;  // "interstitial", "rewarded", "banner", "app_open"
        int requests = 0;
        int impressions = 0;
        int clicks = 0;
    };

    // The report over events in stored order and the sessions.
    static AnalyticsReport From(const std::vector<sdk::StoredEvent>& events,
                                const std::vector<sdk::StoredSession>& sessions);

    std::vector<Level> levels;  // in level order, only levels something happened on
    int sessions = 0;
    std::int64_t firstSessionMs = 0;  // 0 without sessions
    std::int64_t lastSessionMs = 0;
    int events = 0;
    std::vector<Ads> ads;  // always the four kinds, in the order above
};

}  // namespace Orvane
