#pragma once

#include "engine/Behaviour.h"

namespace Orvane {

// Builds the game's analytics events and hands them to the analytics service.
class AnalyticsManager : public engine::Behaviour {
public:
    // "level_start" with the 0-based level.
    static void LogEventLevelStart(int level);
    // "level_passed" with the 0-based level.
    static void LogEventLevelPassed(int level);
    // "level_failed" with the 0-based level.
    static void LogEventLevelFailed(int level);
    // "level_engage" with the level and "Win" or "Lose".
    static void LogEventLevelEngage(int level, int result);
    // "level_engage_passed" with the level reached.
    static void LogEventLevelEngagePassed(int engageWithLevel);
};

}  // namespace Orvane
