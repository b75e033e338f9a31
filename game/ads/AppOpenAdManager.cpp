/*
 * Attaches the app-open adapter for the configured network and stands between it and the callers
 * that want an advertisement shown. Initialize must run first: it picks the Android settings
 * entry, creates the adapter and starts it, and until then ShowAppOpenAd answers false unless the
 * feature is switched off. The loading screen goes through the same ShowAppOpenAd as other
 * callers. Listening to the consent dialog keeps ResumeFromAds in step with it, which the adapter
 * reads before showing anything.
 */
#include "game/ads/AppOpenAdManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/ads/BaseAppOpenAds.h"
#include "game/ads/CustomAppOpenAdmob.h"
#include "game/core/AdSwitches.h"
#include "game/dialogs/ConsentDialog.h"

namespace Orvane::Ads {
namespace {

constexpr double kLoadingScreenFirstTry = 5.0;  // game seconds
constexpr double kLoadingScreenTryEvery = 0.5;  // game seconds

}  // namespace

void AppOpenAdManager::OnEnable() {
    ConsentDialog::onShowing.AddListener(this, &AppOpenAdManager::ConsentShowing);
}

void AppOpenAdManager::OnDisable() {
    ConsentDialog::onShowing.RemoveListener(this, &AppOpenAdManager::ConsentShowing);
}

void AppOpenAdManager::Initialize() {
    engine::Log::Info("Initialize Orvane.Ads.AppOpenAdManager");
    // A second pass would add another adapter component and start it as well.
    if (initialized)
        return;
    std::optional<AppOpenAdvertiserSettings> settings;
    const auto android =
        std::find_if(appOpenAdvertiserSettings.begin(), appOpenAdvertiserSettings.end(),
                     [](const AppOpenAdvertiserSettings& s) {
                         return s.platform == SupportedPlatforms::Android;
                     });
    if (android != appOpenAdvertiserSettings.end())
        settings = *android;
    switch (typeAdvertiser) {
        case SupportedAdvertisers::Admob:
            advertiser = AppOpenAdvertiser{
                engine::Ref<BaseAppOpenAds>(GetSceneObject().AddComponent<CustomAppOpenAdmob>()),
                settings};
            break;
        case SupportedAdvertisers::AppLovin:
            break;
        default:
            engine::Log::Warning("Orvane - Failed to Set up AOA Ads - UnKnow type Advertiser");
            break;
    }
    if (advertiser.advertiserScript) {
        selectedAdvertiser = advertiser.advertiserScript;
        // Without an entry for its platform the adapter has no units to load: it stays idle.
        if (settings)
            selectedAdvertiser->InitializeAds(*settings, isTestAds);
    }
    initialized = true;
}

ICustomAppOpenAds* AppOpenAdManager::GetAppOpenAdvertiser() const {
    return advertiser.advertiserScript.Get();
}

bool AppOpenAdManager::IsAppOpenAdAvailable() {
    return selectedAdvertiser && selectedAdvertiser->IsAppOpenAdAvailable();
}

bool AppOpenAdManager::AppOpenAdEnabled() const {
    return GetWorld().GetService<AdSwitches>().enableAppOpenAd;
}

bool AppOpenAdManager::ShowAppOpenAd(std::function<void()> appOpenAdClosed) {
    // Switched off counts as shown: the completion runs before the return and the loading screen's
    // tries end too, because the true answer is stored in didShowAoALoadingTime.
    if (!AppOpenAdEnabled()) {
        if (appOpenAdClosed)
            appOpenAdClosed();
        return true;
    }
    // Here the completion is dropped without being run, so a caller that gets false has to go on
    // by itself.
    if (!initialized || !selectedAdvertiser)
        return false;
    engine::Log::Info("AOA loaded from " + selectedAdvertiser->ToString());
    return selectedAdvertiser->ShowAppOpenAd(std::move(appOpenAdClosed));
}

void AppOpenAdManager::ShowAOAIfLoadedInLoadingTime() {
    const double now = GetWorld().GetTime().GameTime();
    // With lastCheck at 0, a call at 4.9 returns and one at 5.0 tries. If that fails, 5.3 returns
    // (0.3 since the last try) and 5.5 tries again.
    if (now < kLoadingScreenFirstTry || didShowAoALoadingTime ||
        now - lastCheck < kLoadingScreenTryEvery)
        return;
    lastCheck = static_cast<float>(now);
    didShowAoALoadingTime = ShowAppOpenAd(nullptr);
}

}  // namespace Orvane::Ads
