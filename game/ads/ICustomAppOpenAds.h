#pragma once

#include <functional>
#include <string>

#include "game/ads/ICustomAds.h"

namespace Orvane::Ads {

// One platform's app-open unit identifiers, tried in tier order, as {platform, appId, ID_TIER_1,
// ID_TIER_2, ID_TIER_3}. appId is kept with them but the adapter does not need it.
struct AppOpenAdvertiserSettings {
    SupportedPlatforms platform = SupportedPlatforms::Android;
    std::string appId;
    std::string ID_TIER_1;
    std::string ID_TIER_2;
    std::string ID_TIER_3;
};

// What the app-open controller asks of its adapter.
class ICustomAppOpenAds {
public:
    virtual ~ICustomAppOpenAds() = default;

    // Starts the network and the first load.
    virtual void InitializeAds(const AppOpenAdvertiserSettings& settings, bool enableTestAd) = 0;
    // Whether a fresh advertisement is loaded.
    virtual bool IsAppOpenAdAvailable() = 0;
    // Loads one, tier by tier; the completion (when given) runs once one has loaded.
    virtual void LoadAppOpenAd(std::function<void()> actionLoadDone) = 0;
    // Shows the loaded one; the completion runs when it is dismissed or fails to show. True
    // when it is being shown.
    virtual bool ShowAppOpenAd(std::function<void()> AppOpenAdClosed) = 0;
    // The adapter's text form in the controller's log lines.
    virtual std::string ToString() const = 0;
};

}  // namespace Orvane::Ads
