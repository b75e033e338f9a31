#include "scenes/Services.h"

#include "engine/World.h"
#include "game/ads/Advertisements.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppTrackingTransparency.h"
#include "game/analytics/AppsFlyerManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/FirebaseRemoteConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/IStartupServices.h"
#include "game/dialogs/InternetNotAvailable.h"

namespace scenes {
namespace {

using Orvane::FirebaseManager;

// True when the analytics service will not take events in this run.
bool AnalyticsGaveUp(const FirebaseManager& analytics) {
    const auto status = analytics.dependencyStatus.load();
    if (status != sdk::DependencyStatus::Available && status != sdk::DependencyStatus::Unavailable)
        return true;
    const Orvane::FirebaseRemoteConfigManager* config = analytics.firebaseRemoteConfigManager.get();
    return analytics.isLoaded && analytics.enableRemoteConfig && config &&
           config->HasFetchOutcome() && !analytics.IsRemoteConfigReady();
}

class Services final : public Orvane::IStartupServices {
public:
    void InitializeTrackingConsent() override {
        if (auto* consent = Orvane::ATT::AppTrackingTransparency::Instance())
            consent->Initialize();
    }
    bool TrackingConsentInitialized() override {
        auto* consent = Orvane::ATT::AppTrackingTransparency::Instance();
        return !consent || consent->initialized;
    }
    void InitializeAttribution() override {
        if (auto* attribution = Orvane::AppsFlyerManager::Instance())
            attribution->Initialize();
    }
    bool AttributionInitialized() override {
        auto* attribution = Orvane::AppsFlyerManager::Instance();
        return !attribution || attribution->initialized;
    }
    void InitializeAnalytics() override {
        if (FirebaseManager* analytics = FirebaseManager::Instance())
            analytics->Initialize();
    }
    bool IsFirebaseReady() override {
        FirebaseManager* analytics = FirebaseManager::Instance();
        return analytics && analytics->IsFirebaseReady();
    }
    bool AnalyticsUnavailable() override {
        FirebaseManager* analytics = FirebaseManager::Instance();
        return !analytics || AnalyticsGaveUp(*analytics);
    }
    // The game has no app-open advertisements yet: the step has nothing to start, and none is
    // ever ready.
    void InitializeAppOpenAds() override {}
    bool AppOpenAdsInitialized() override { return true; }
    bool IsAppOpenAdAvailable() override { return false; }
    bool ShowAppOpenAd(std::function<void()>) override { return false; }
    // The facade starts with its first use and shows no banner yet.
    void InitializeAds() override { Orvane::Ads::Advertisements::Instance(); }
    bool AdsInitialized() override { return true; }
    void ShowBanner() override {}
    void ShowInternetNotice() override {
        if (auto* notice = Orvane::InternetNotAvailable::Instance())
            notice->ShowLoading();
    }
    void HideInternetNotice() override {
        if (auto* notice = Orvane::InternetNotAvailable::Instance())
            notice->HideLoading();
    }
};

}  // namespace

void MakeServices(engine::World& world) {
    if (world.FindObjectOfType<FirebaseManager>())
        return;
    engine::SceneObject& bus = world.CreateObject("EventManager");
    bus.AddComponent<Orvane::EventManager>();
    bus.AddComponent<Orvane::AnalyticsManager>();

    // The services sit on an object of their own that outlives every scene; their singletons
    // find them there.
    engine::SceneObject& services = world.CreateObject("Services");
    services.MarkSurviveSceneLoads();
    services.AddComponent<Orvane::ATT::AppTrackingTransparency>();
    auto& attribution = services.AddComponent<Orvane::AppsFlyerManager>();
    attribution.devKey = FUZZBOLT_ATTRIBUTION_DEV_KEY;
    attribution.appID = FUZZBOLT_ATTRIBUTION_APP_ID;
    auto& analytics = services.AddComponent<FirebaseManager>();
    analytics.remoteConfigSource = FUZZBOLT_REMOTE_CONFIG_SOURCE;
    analytics.enableRemoteConfig = !analytics.remoteConfigSource.empty();
    analytics.collector = FUZZBOLT_ANALYTICS_COLLECTOR;
}

std::unique_ptr<Orvane::IStartupServices> GameServices() {
    return std::make_unique<Services>();
}

bool AnalyticsStarting() {
    FirebaseManager* analytics = engine::World::Current().FindObjectOfType<FirebaseManager>();
    if (!analytics || !analytics->firebaseRemoteConfigManager)
        return false;
    analytics->DispatchFinishedCalls();
    return !analytics->IsFirebaseReady() && !AnalyticsGaveUp(*analytics);
}

}  // namespace scenes
