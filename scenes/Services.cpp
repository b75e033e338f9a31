/*
 * Creates the long-lived objects for analytics and advertising and tells when analytics has
 * settled. StartServices and StartAdvertising each look for a component they would create and
 * return if it exists, so repeated calls are harmless. In both, settings are written before
 * Initialize is called. AnalyticsSettled changes nothing in these settings; it lets finished calls
 * run and then reads the state.
 */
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
#include "game/core/AdSwitches.h"
#include "game/core/EventManager.h"
#include "scenes/HouseAds.h"

namespace scenes {
namespace {

// The house network's units, as a designer names them in ads.json.
constexpr const char* kAppOpenTier1 = "app-open-tier-1";
constexpr const char* kAppOpenTier2 = "app-open-tier-2";
constexpr const char* kAppOpenTier3 = "app-open-tier-3";
constexpr const char* kBannerUnit = "banner";
constexpr const char* kInterstitialUnit = "interstitial";
constexpr const char* kRewardedUnit = "rewarded";

}  // namespace

void StartServices(engine::World& world) {
    // FirebaseManager stands for the whole group: it sits on an object that survives scene loads,
    // so a later scene still finds it.
    if (world.FindObjectOfType<Orvane::FirebaseManager>())
        return;
    engine::SceneObject& bus = world.CreateObject("EventManager");
    bus.AddComponent<Orvane::EventManager>();
    bus.AddComponent<Orvane::AnalyticsManager>();

    // The services sit on objects of their own that outlive every scene, as the loading scene
    // lays them out; their singletons find them there.
    engine::SceneObject& services = world.CreateObject("Services");
    services.MarkSurviveSceneLoads();
    auto& consent = services.AddComponent<Orvane::ATT::AppTrackingTransparency>();
    auto& attribution = services.AddComponent<Orvane::AppsFlyerManager>();
    auto& analytics = services.AddComponent<Orvane::FirebaseManager>();

    consent.Initialize();
    attribution.devKey = FUZZBOLT_ATTRIBUTION_DEV_KEY;
    attribution.appID = FUZZBOLT_ATTRIBUTION_APP_ID;
    attribution.Initialize();
    analytics.remoteConfigSource = FUZZBOLT_REMOTE_CONFIG_SOURCE;
    // Remote configuration is on only in a build that names a source for it.
    analytics.enableRemoteConfig = !analytics.remoteConfigSource.empty();
    analytics.collector = FUZZBOLT_ANALYTICS_COLLECTOR;
    analytics.Initialize();
    AddHouseAds(world);
}

void StartAdvertising(engine::World& world, bool enabled) {
    using namespace Orvane::Ads;
    if (world.FindObjectOfType<Advertisements>())
        return;
    // The switches are set before the components exist and before the early return below, so a run
    // without advertising records its choice too.
    auto& switches = world.GetService<Orvane::AdSwitches>();
    switches.enableAds = enabled;
    switches.enableAppOpenAd = enabled;

    engine::SceneObject& object = world.CreateObject("Advertisements");
    object.MarkSurviveSceneLoads();
    auto& appOpen = object.AddComponent<AppOpenAdManager>();
    appOpen.typeAdvertiser = SupportedAdvertisers::Admob;
    // One row for Android, with the three units in tier order.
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
    // Without advertising the components stay in place but are never initialized. They still count
    // for the check at the top, so a later call with enabled set to true does not start them.
    if (!enabled)
        return;
    appOpen.Initialize();
    ads.Initialize();
    // The banner is asked for only after the facade has been initialized.
    ads.ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
}

bool AnalyticsSettled() {
    Orvane::FirebaseManager* analytics = Orvane::FirebaseManager::Instance();
    // Without an analytics service there is nothing to wait for; false would keep a caller waiting
    // for ever.
    if (!analytics)
        return true;
    // Comes first, because the finished calls can change the status read next.
    analytics->DispatchFinishedCalls();
    // Read once, so both comparisons below see the same value.
    const auto status = analytics->dependencyStatus.load();
    // Available without being ready, and Unavailable, both still mean waiting. Any other status
    // counts as a final failure and gives true.
    return analytics->IsFirebaseReady() || (status != sdk::DependencyStatus::Available &&
                                            status != sdk::DependencyStatus::Unavailable);
}

}  // namespace scenes
