#pragma once

#include <functional>
#include <string>

#include "engine/World.h"
#include "game/ads/Advertisements.h"
#include "game/ads/AppOpenAdManager.h"
#include "sdk/ads/AdScreen.h"
#include "support/HeadlessWorld.h"

namespace ads_testing {

// A headless world with the advertising set up as the game sets it up: the app-open controller
// and the ad facade on an object that outlives scenes, the house network scripted by the
// ads.json given to Start, and the notices and the consent dialog made from small templates.
// Loads answer after a tenth of a second unless the script says otherwise.
class AdsWorld {
public:
    AdsWorld();

    // Writes ads.json (over the quick defaults), switches advertising on or off and sets up
    // the facade and the app-open controller as the loading screen does (starting them only
    // with advertising on).
    void Start(const std::string& adsJson = "{}", bool consentFlow = false, bool adsOn = true,
               const std::function<void(Orvane::Ads::Advertisements&)>& setUp = nullptr);
    // Steps frames until the condition holds; false when it does not within the seconds.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 60);
    // Steps frames for this many seconds of (fixed) real time.
    void StepSeconds(double seconds) { headless.StepSeconds(seconds); }

    engine::World& World() { return headless.World(); }
    Orvane::Ads::Advertisements& Ads() { return *ads; }
    Orvane::Ads::AppOpenAdManager& AppOpen() { return *appOpen; }
    sdk::AdScreen& Screen() { return World().GetService<sdk::AdScreen>(); }
    engine::LogCapture& Log() { return headless.LogLines(); }
    float TimeScale() { return World().GetTime().TimeScale(); }
    bool ResumeFromAds() const { return appOpen->ResumeFromAds; }
    // Whether the loading overlay and the not-available notice are up.
    bool LoadingShown();
    bool NoticeShown();
    // Steps until the network has an interstitial and a rewarded video ready.
    bool WaitForFill();
    // Closes the full-screen ad once it can be closed (rewarded: at once).
    bool CloseWhenClosable();
    // Steps until no full-screen ad is on the screen.
    bool WaitUntilGone() {
        return StepUntil([this] { return Screen().Showing() == nullptr; });
    }

    testing_support::HeadlessWorld headless;

private:
    Orvane::Ads::Advertisements* ads = nullptr;
    Orvane::Ads::AppOpenAdManager* appOpen = nullptr;
};

}  // namespace ads_testing
