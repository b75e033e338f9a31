#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"

namespace Orvane {

// Builds the game's analytics events and hands them to the analytics service; each helper does
// nothing while there is no service (the application is quitting). On creation it hears the
// named-event bus's "show_interstitial_ads" and "show_rewarded_ads", when a bus exists.
class AnalyticsManager : public engine::Behaviour {
public:
    // "level_start" with the 0-based level.
    static void LogEventLevelStart(int level);
    // "level_passed" with the 0-based level.
    static void LogEventLevelPassed(int level);
    // "level_failed" with the 0-based level.
    static void LogEventLevelFailed(int level);
    // "level_engage" with the level and "Win" (result non-zero) or "Lose".
    static void LogEventLevelEngage(int level, int result);
    // "level_engage_passed" with the level reached.
    static void LogEventLevelEngagePassed(int engageWithLevel);
    // "show_interstitial_ads": whether an ad was there, whether the internet is, the placement.
    static void LogEventShowInterstitial(int has_ads, const std::string& placement);
    // The same with an ad there and no placement.
    static void LogEventShowInterstitial();
    // "show_rewarded_ads", as the interstitial one.
    static void LogEventShowReward(int has_ads, const std::string& placement);
    // The same with an ad there and no placement.
    static void LogEventShowReward();
    // Counts an interstitial shown (kept over the install's life) and reports the count, to
    // analytics and to attribution.
    static void LogEventImpdauInterPassed();
    // Counts a rewarded video shown, as the interstitial one.
    static void LogEventImpdauRewardPassed();
    // "ad_click_interstitial".
    static void LogEventClickInterAds();
    // "ad_click_reward".
    static void LogEventClickRewardedVideoAds();
    // "ad_click_banner".
    static void LogEventClickBannerAds();
    // "ad_click_aoa".
    static void LogEventClickAOAAds();
    // "Yes" when the device reaches a network, else "No".
    static std::string HasInternet();

protected:
    // Subscribes the four bus listeners.
    void OnCreate() override;
    // Removes them.
    void OnDestroy() override;

private:
    engine::ListenerToken interCounter_;
    engine::ListenerToken rewardCounter_;
    engine::ListenerToken interShown_;
    engine::ListenerToken rewardShown_;
};

}  // namespace Orvane
