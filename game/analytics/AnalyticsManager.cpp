#include "game/analytics/AnalyticsManager.h"

#include "game/analytics/FirebaseManager.h"

namespace Orvane {

void AnalyticsManager::LogEventLevelStart(int level) {
    if (FirebaseManager* service = FirebaseManager::Instance())
        service->LogAnalyticsEvent("level_start", {{"Level", std::int64_t{level}}});
}

void AnalyticsManager::LogEventLevelEngagePassed(int engageWithLevel) {
    if (FirebaseManager* service = FirebaseManager::Instance())
        service->LogAnalyticsEvent("level_engage_passed",
                                   {{"EngageWithLevel", std::int64_t{engageWithLevel}}});
}

}  // namespace Orvane
