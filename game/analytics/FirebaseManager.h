#pragma once

#include <string>
#include <vector>

#include "game/analytics/AnalyticsParameter.h"
#include "game/core/OrvaneSingleton.h"

namespace Orvane {

// The analytics service: the one place that hands events to the analytics SDK. It drops every
// event until the SDK is ready; the SDK stand-in and the start-up that readies it come with the
// analytics work, so for now nothing is ever ready and every event is dropped.
class FirebaseManager : public Orvane::Singleton<FirebaseManager> {
public:
    // True once the SDK has started (and the remote configuration, when enabled, has arrived).
    bool IsFirebaseReady() const {
        return isLoaded && (!enableRemoteConfig || isRemoteConfigReady);
    }
    // Hands an event to the SDK when ready; otherwise logs that it was dropped.
    void LogAnalyticsEvent(const std::string& eventName,
                           const std::vector<AnalyticsParameter>& param);

    bool enableRemoteConfig = false;

private:
    bool isLoaded = false;
    bool isRemoteConfigReady = false;
};

}  // namespace Orvane
