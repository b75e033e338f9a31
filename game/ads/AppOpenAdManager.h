#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "game/ads/ICustomAppOpenAds.h"
#include "game/core/IService.h"
#include "game/core/OrvaneSingleton.h"

namespace Orvane::Ads {

class BaseAppOpenAds;

// The attached app-open adapter and the settings entry it was started with, as
// {advertiserScript, appOpenAdvertiserSettings}.
struct AppOpenAdvertiser {
    engine::Ref<BaseAppOpenAds> advertiserScript;
    std::optional<AppOpenAdvertiserSettings> appOpenAdvertiserSettings;
};

// App-open advertisements: the full-screen advertisement shown while the game starts and when
// the player comes back to it. The controller attaches the adapter, which keeps one
// advertisement loaded; ResumeFromAds tells it that the game itself has a full-screen
// advertisement (or the consent question) up, so that coming back from it is not taken for
// the player's return.
class AppOpenAdManager : public Orvane::Singleton<AppOpenAdManager>, public IService {
public:
    // Attaches and starts the adapter of typeAdvertiser; initialized afterwards either way.
    void Initialize() override;
    // The attached adapter, or nullptr.
    ICustomAppOpenAds* GetAppOpenAdvertiser() const;
    // Whether the adapter has a fresh advertisement; false without one.
    bool IsAppOpenAdAvailable();
    // Shows the loaded advertisement; the completion runs when it is gone. With app-open
    // advertisements switched off it runs at once and the answer is true.
    bool ShowAppOpenAd(std::function<void()> appOpenAdClosed);
    // The loading screen's try: from 5 seconds of game time on, at most every half second,
    // until one has been shown.
    void ShowAOAIfLoadedInLoadingTime();
    // Whether app-open advertisements were switched on at start-up.
    bool AppOpenAdEnabled() const;

    bool isTestAds = false;  // the network's test unit instead of the tiers
    SupportedAdvertisers typeAdvertiser = SupportedAdvertisers::None;
    std::vector<AppOpenAdvertiserSettings> appOpenAdvertiserSettings;
    bool ResumeFromAds = false;  // a full-screen advertisement of the game is up
    bool initialized = false;    // Initialize has run
    AppOpenAdvertiser advertiser;
    engine::Ref<BaseAppOpenAds> selectedAdvertiser;
    bool didShowAoALoadingTime = false;  // one was shown during the loading screen
    float lastCheck = 0.f;               // game time of the last loading-screen try

protected:
    // Hears the consent question open and close.
    void OnEnable() override;
    void OnDisable() override;

private:
    void ConsentShowing(bool showing) { ResumeFromAds = showing; }
};

}  // namespace Orvane::Ads
