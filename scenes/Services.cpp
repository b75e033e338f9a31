#include "scenes/Services.h"

#include "engine/World.h"
#include "game/ads/Advertisements.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/CustomIronSource.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppTrackingTransparency.h"
#include "game/analytics/AppsFlyerManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/FirebaseRemoteConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/IStartupServices.h"
#include "game/dialogs/InternetNotAvailable.h"
#include "scenes/HouseAds.h"

namespace scenes {
namespace {

using Orvane::FirebaseManager;
using Orvane::Ads::Advertisements;
using Orvane::Ads::AppOpenAdManager;

// The house network's units, as a designer names them in ads.json.
constexpr const char* kAppOpenTier1 = "app-open-tier-1";
constexpr const char* kAppOpenTier2 = "app-open-tier-2";
constexpr const char* kAppOpenTier3 = "app-open-tier-3";
constexpr const char* kBannerUnit = "banner";
constexpr const char* kInterstitialUnit = "interstitial";
constexpr const char* kRewardedUnit = "rewarded";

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
    void InitializeAppOpenAds() override {
        if (AppOpenAdManager* appOpen = AppOpenAdManager::Instance())
            appOpen->Initialize();
    }
    bool AppOpenAdsInitialized() override {
        AppOpenAdManager* appOpen = AppOpenAdManager::Instance();
        return !appOpen || appOpen->initialized;
    }
    bool IsAppOpenAdAvailable() override {
        AppOpenAdManager* appOpen = AppOpenAdManager::Instance();
        return appOpen && appOpen->IsAppOpenAdAvailable();
    }
    bool ShowAppOpenAd(std::function<void()> closed) override {
        AppOpenAdManager* appOpen = AppOpenAdManager::Instance();
        return appOpen && appOpen->ShowAppOpenAd(std::move(closed));
    }
    void InitializeAds() override {
        if (Advertisements* ads = Advertisements::Instance())
            ads->Initialize();
    }
    bool AdsInitialized() override {
        Advertisements* ads = Advertisements::Instance();
        return !ads || ads->initialized;
    }
    void ShowBanner() override {
        if (Advertisements* ads = Advertisements::Instance())
            ads->ShowBanner(Orvane::Ads::BannerPosition::BOTTOM,
                            Orvane::Ads::BannerType::SmartBanner);
    }
    void ShowInternetNotice() override {
        if (auto* notice = Orvane::InternetNotAvailable::Instance())
            notice->ShowLoading();
    }
    void HideInternetNotice() override {
        if (auto* notice = Orvane::InternetNotAvailable::Instance())
            notice->HideLoading();
    }
};

// The app-open controller and the ad facade, set up for the house network.
void MakeAdvertising(engine::World& world) {
    using namespace Orvane::Ads;
    engine::SceneObject& object = world.CreateObject("Advertisements");
    object.MarkSurviveSceneLoads();
    auto& appOpen = object.AddComponent<AppOpenAdManager>();
    appOpen.typeAdvertiser = SupportedAdvertisers::Admob;
    appOpen.appOpenAdvertiserSettings = {{SupportedPlatforms::Android, FUZZBOLT_ADS_APP_KEY,
                                          kAppOpenTier1, kAppOpenTier2, kAppOpenTier3}};
    auto& ads = object.AddComponent<Advertisements>();
    ads.typeAdvertiser = SupportedAdvertisers::IronSource;
    ads.enableConsentFlow = true;
    ads.advertisers = {{nullptr,
                        SupportedAdvertisers::IronSource,
                        {{SupportedPlatforms::Android, FUZZBOLT_ADS_APP_KEY, kBannerUnit,
                          kInterstitialUnit, kRewardedUnit}}}};
    CustomIronSource::ID_TEST_APP = FUZZBOLT_ADS_TEST_APP_KEY;
    AddHouseAds(world);
}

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
    MakeAdvertising(world);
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
