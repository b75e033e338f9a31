#pragma once

#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "game/ads/ICustomAppOpenAds.h"

namespace Orvane::Ads {

// The base of app-open adapters: the tier identifiers, the test unit, the tier being tried and
// whether an advertisement is on screen.
class BaseAppOpenAds : public engine::Behaviour, public ICustomAppOpenAds {
public:
    // "name (Orvane.Ads.Type)", the adapter in the controller's log lines.
    std::string ToString() const override;
    // True from the moment an advertisement is asked to show until it is dismissed or fails.
    bool IsShowingAd() const { return isShowingAd; }

protected:
    std::string ID_TIER_1;
    std::string ID_TIER_2;
    std::string ID_TIER_3;
    std::string ID_TEST;  // the network's test unit for app-open advertisements
    bool isShowingAd = false;
    int tierIndex = 1;  // the tier the next load asks for
    bool enableTestAd = false;
    bool initialized = false;               // an advertisement has loaded at least once
    std::function<void()> appOpenAdClosed;  // the caller's completion of the last show
};

}  // namespace Orvane::Ads
