#pragma once

#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Observable.h"
#include "game/ads/ICustomAds.h"

namespace Orvane::Ads {

// The base of the ad-network adapters: the caller's completions and the last requests, the
// retry counters and the capping time stamp, and the log and notice helpers every adapter
// shares. Adapters are attached by the facade at run time, so every field starts from the
// values below.
class BaseAds : public engine::Behaviour, public ICustomAds {
public:
    // "name (Orvane.Ads.Type)", the adapter in the facade's log lines.
    std::string ToString() const override;

    // Loads at most this many times in a row after failures.
    static constexpr int maxRetryCount = 10;

protected:
    // The not-available notice; the text is for the log only.
    void ShowMessage(const std::string& msg);
    void OnInterstitialAvailable();
    void OnInterstitialFailedToShow(const std::string& err);
    void OnRewardVideoAvailable();
    void OnRewardVideoFailedToShow(const std::string& err);
    void OnRewardVideoCompleted();

    // The capping clock starts at the first frame.
    void OnFirstFrame() override;

    bool initialized = false;                    // the network reported its start complete
    BannerResult DisplayResult;                  // the facade's last banner callback
    std::function<void()> OnInterstitialClosed;  // the caller's interstitial completion
    std::function<void(bool)> OnRewardVideoCompleteMethod;  // the caller's rewarded completion
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedVideoId;
    BannerPosition bannerPosition = BannerPosition::BOTTOM;
    BannerType bannerType = BannerType::SmartBanner;
    int currentRetryInterstitial = 0;
    int currentRetryRewardedVideo = 0;
    bool autoDisableLoadingInter = false;  // the last interstitial request hides the overlay
    float interstitialReadyTime = 0.f;     // game time from which the next interstitial may show
    engine::Subscription obInter;          // the pending delayed interstitial show
    bool enableConsent = false;            // the network waits for the consent answer
};

}  // namespace Orvane::Ads
