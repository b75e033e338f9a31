#pragma once

#include "engine/Behaviour.h"

namespace Orvane {

// Builds the game's analytics events and hands them to the analytics service.
class AnalyticsManager : public engine::Behaviour {
public:
    // "level_start" with the 0-based level.
    static void LogEventLevelStart(int level);
    // "level_engage_passed" with the level reached.
    static void LogEventLevelEngagePassed(int engageWithLevel);
};

}  // namespace Orvane
