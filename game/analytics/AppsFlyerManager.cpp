/*
 * Drives an attribution service that is made with this object and started by Initialize. The
 * settings fields are read inside Initialize, so they must be filled in before it is called.
 * Callbacks from the service end in its log, and in-app events go straight through to it.
 */
#include "game/analytics/AppsFlyerManager.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace Orvane {

AppsFlyerManager::AppsFlyerManager() : service_(std::make_unique<sdk::AttributionService>()) {}

AppsFlyerManager::~AppsFlyerManager() = default;

void AppsFlyerManager::Initialize() {
    engine::Log::Info("Initialize " + engine::TypeName<AppsFlyerManager>());
    service_->SetDebug(isDebug);
    // With getConversionData off the service gets a null receiver instead of this object, so the
    // conversion callbacks below have nowhere to arrive.
    service_->Init(devKey, appID, getConversionData ? this : nullptr);
    service_->Start(GetWorld().PersistentDataPath());
    initialized = true;
}

void AppsFlyerManager::onConversionDataSuccess(const std::string& conversionData) {
    service_->Log("didReceiveConversionData " + conversionData);
    sdk::AttributionService::ParseCallbackText(conversionData);
}

void AppsFlyerManager::onConversionDataFail(const std::string& error) {
    service_->Log("didReceiveConversionDataWithError " + error);
}

void AppsFlyerManager::onAppOpenAttribution(const std::string& attributionData) {
    service_->Log("onAppOpenAttribution " + attributionData);
    sdk::AttributionService::ParseCallbackText(attributionData);
}

void AppsFlyerManager::onAppOpenAttributionFailure(const std::string& error) {
    service_->Log("onAppOpenAttributionFailure " + error);
}

void AppsFlyerManager::SendEvent(const std::string& eventName,
                                 const std::map<std::string, std::string>& values) {
    service_->SendEvent(eventName, values);
}

}  // namespace Orvane
