#include "game/analytics/AnalyticsManager.h"

#include "game/analytics/FirebaseManager.h"

namespace Orvane {

namespace {

void Log(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (FirebaseManager* service = FirebaseManager::Instance())
        service->LogAnalyticsEvent(name, parameters);
}

}  // namespace

void AnalyticsManager::LogEventLevelStart(int level) {
    Log("level_start", {{"Level", std::int64_t{level}}});
}

void AnalyticsManager::LogEventLevelPassed(int level) {
    Log("level_passed", {{"Level", std::int64_t{level}}});
}

void AnalyticsManager::LogEventLevelFailed(int level) {
    Log("level_failed", {{"Level", std::int64_t{level}}});
}

void AnalyticsManager::LogEventLevelEngage(int level, int result) {
    Log("level_engage",
        {{"Level", std::int64_t{level}}, {"Result", std::string(result != 0 ? "Win" : "Lose")}});
}

void AnalyticsManager::LogEventLevelEngagePassed(int engageWithLevel) {
    Log("level_engage_passed", {{"EngageWithLevel", std::int64_t{engageWithLevel}}});
}

}  // namespace Orvane
