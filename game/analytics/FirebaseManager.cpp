#include "game/analytics/FirebaseManager.h"

#include "engine/Log.h"

namespace Orvane {

void FirebaseManager::LogAnalyticsEvent(const std::string&,
                                        const std::vector<AnalyticsParameter>&) {
    if (!IsFirebaseReady()) {
        engine::Log::Info("LogAnalyticsEvent IsFirebaseReady() = false");
        return;
    }
}

}  // namespace Orvane
