#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/ads/BaseAds.h"
#include "sdk/ads/AdNetwork.h"

namespace sdk {
struct AdError;
struct ImpressionReport;
struct Reward;
}  // namespace sdk

namespace Orvane::Ads {

class AppOpenAdManager;

// A paid impression as analytics takes it.
struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0;
    std::string AdFormat;
};

// The mediation adapter behind the facade. It starts the ad network (after the player's
// consent answer when consent is asked for), keeps an interstitial loaded and retries failed
// loads, shows interstitials no more often than the remote capping time allows, shows
// rewarded videos and reports their reward, keeps a banner up, reports clicks and paid
// impressions, and stops the game's time while a full-screen advertisement is on screen.
//
// One full-screen advertisement at a time: while an interstitial is on its way (the half
// second of the loading overlay) or on screen, or a rewarded video plays, or an app-open
// advertisement is up, further requests are answered as "none available". However a
// full-screen advertisement ends (closed, failed to show, this adapter destroyed), the game's
// time runs again and the app-open advertisements are free to come back.
class CustomIronSource : public BaseAds {
public:
    void InitializeAds(const std::vector<AdvertiserSettings>& platformSettings, bool isTestAd,
                       bool enableDebugger, bool enableConsent) override;
    void ContinueConsentFlow() override;
    bool IsRewardVideoAvailable() override;
    bool ShowRewardVideo(std::function<void(bool)> CompleteMethod,
                         const std::string& Placement) override;
    bool IsInterstitialAvailable() override;
    bool ShowInterstitial(std::function<void()> InterstitialClosed, const std::string& Placement,
                          bool autoDisableLoading) override;
    bool IsBannerAvailable() override { return true; }
    void ShowBanner(BannerPosition position, BannerType bannerType,
                    BannerResult DisplayResult) override;
    void HideBanner() override;

    // The network's test application key, used instead of the platform's key in test mode; a
    // setting of the build.
    inline static std::string ID_TEST_APP = sdk::AdNetwork::kTestAppKey;

    // Seconds an interstitial waits behind the loading overlay before it shows.
    static constexpr float kInterstitialDelay = 0.5f;

protected:
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

private:
    // What of the full screen this adapter holds.
    enum class FullScreen { None, PendingInterstitial, Interstitial, Rewarded };

    sdk::AdNetwork& Network() const;
    engine::Routine StartSdk(bool accept);
    void SdkInitializationCompleted();
    void RequestInterstitial();
    void LoadBanner(BannerPosition position, BannerType type);
    void ShowPendingInterstitial();
    // Takes the full screen: the game's time stops, app-open advertisements hold back.
    void TakeFullScreen(FullScreen kind);
    // Gives it back: the game's time runs again.
    void ReleaseFullScreen();
    // Lets the app-open advertisements come back, unless a full-screen advertisement is up.
    void ClearResumeFromAds();
    // An app-open advertisement is on the screen.
    bool AppOpenAdShowing() const;
    void ReloadInterstitial();
    engine::Routine InterstitialClosedRoutine();
    engine::Routine RewardRoutine(bool reward);

    void InterstitialOnAdReadyEvent();
    void InterstitialOnAdLoadFailed(const sdk::AdError& error);
    void InterstitialOnAdShowSucceededEvent();
    void InterstitialOnAdShowFailedEvent(const sdk::AdError& error);
    void InterstitialOnAdClickedEvent();
    void InterstitialOnAdClosedEvent();
    void RewardedVideoOnAdReadyEvent();
    void RewardedVideoOnAdShowFailedEvent(const sdk::AdError& error);
    void RewardedVideoOnAdClosedEvent();
    void RewardedVideoOnAdRewardedEvent(const sdk::Reward& reward);
    void RewardedVideoOnAdClickedEvent(const sdk::Reward& reward);
    void BannerOnAdLoadedEvent();
    void BannerOnAdLoadFailedEvent(const sdk::AdError& error);
    void BannerOnAdClickedEvent();
    void ImpressionDataReadyEvent(const sdk::ImpressionReport& report);

    bool bannerLoaded = false;    // a banner is known to be up
    bool enableDebugger = false;  // the network's integration check at start
    std::string appKey;           // the application key in use
    bool isInitedInterstitial = false;
    bool isInitedRewardVideo = false;
    bool sdkStarting = false;   // the start routine runs or the network is starting
    bool bannerWanted = false;  // a banner was asked for and not taken down since
    FullScreen fullScreen = FullScreen::None;
    engine::Ref<AppOpenAdManager> resumeHolder;  // whose ResumeFromAds this adapter set
};

}  // namespace Orvane::Ads
