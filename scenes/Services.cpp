#include "scenes/Services.h"

#include "engine/World.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppTrackingTransparency.h"
#include "game/analytics/AppsFlyerManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/FirebaseRemoteConfigManager.h"
#include "game/core/EventManager.h"
#include "scenes/HouseAds.h"

namespace scenes {

void StartServices(engine::World& world) {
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
    analytics.enableRemoteConfig = !analytics.remoteConfigSource.empty();
    analytics.collector = FUZZBOLT_ANALYTICS_COLLECTOR;
    analytics.Initialize();
    AddHouseAds(world);
}

bool AnalyticsSettled() {
    Orvane::FirebaseManager* analytics = Orvane::FirebaseManager::Instance();
    if (!analytics)
        return true;
    analytics->DispatchFinishedCalls();
    const auto status = analytics->dependencyStatus.load();
    return analytics->IsFirebaseReady() || (status != sdk::DependencyStatus::Available &&
                                            status != sdk::DependencyStatus::Unavailable);
}

}  // namespace scenes
