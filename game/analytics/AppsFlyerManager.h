#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/core/IService.h"
#include "game/core/OrvaneSingleton.h"
#include "sdk/attribution/AttributionService.h"

namespace Orvane {

// The attribution service: starts the local attribution service, which records the install's
// first start and the game's in-app events. The developer key and the application id are
// settings of the build and are never logged.
class AppsFlyerManager : public Orvane::Singleton<AppsFlyerManager>,
                         public IService,
                         public sdk::ConversionReceiver {
public:
    AppsFlyerManager();
    ~AppsFlyerManager() override;

    // Starts the attribution service in this call, then sets `initialized`.
    void Initialize() override;
    // The install's conversion data arrived: written to the service's log, parsed, not used.
    void onConversionDataSuccess(const std::string& conversionData) override;
    // The conversion data failed: written to the service's log.
    void onConversionDataFail(const std::string& error) override;
    // An app-open attribution arrived: written to the service's log, parsed, not used.
    void onAppOpenAttribution(const std::string& attributionData) override;
    // An app-open attribution failed: written to the service's log.
    void onAppOpenAttributionFailure(const std::string& error) override;
    // Sends the attribution service an in-app event with its values.
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);

    std::string devKey;
    std::string appID;
    // Shows the attribution service's own log lines.
    bool isDebug = false;
    // Receive the conversion callbacks.
    bool getConversionData = false;
    // The service has been started.
    bool initialized = false;

private:
    std::unique_ptr<sdk::AttributionService> service_;
};

}  // namespace Orvane
