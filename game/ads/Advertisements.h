#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/ads/ICustomAds.h"
#include "game/core/IService.h"
#include "game/core/OrvaneSingleton.h"

namespace Orvane::Ads {

class BaseAds;

// One network's configuration, {advertiserScript, advertiser, advertiserSettings}: the adapter
// attached for it (filled at run time), the network, and its per-platform keys.
struct Advertiser {
    engine::Ref<BaseAds> advertiserScript;
    SupportedAdvertisers advertiser = SupportedAdvertisers::None;
    std::vector<AdvertiserSettings> advertiserSettings;
};

// The one door through which the game asks for advertisements: interstitials between levels,
// rewarded videos that grant something when watched to the end, and the bottom banner. It
// decides whether an advertisement may show at all (advertising switched on at start-up, and
// the player's "REMOVE_ADS"), hands the request to the chosen network adapter, logs what came
// of it and reports it to analytics. With advertising switched off, a rewarded video grants its
// reward at once and an interstitial completes at once.
class Advertisements : public Orvane::Singleton<Advertisements>, public IService {
public:
    // Starts the adapter choice (within this frame); a second call does nothing.
    void Initialize() override;
    // Runs the continuation at its first step, then waits one frame; the consent wait itself
    // is the adapter's.
    engine::Routine WaitForConsent(std::function<void()> continuation);
    // Attaches and starts the adapter of typeAdvertiser; initialized afterwards either way.
    void ContinueInitialization();
    // The player answered the consent question: the adapter goes on.
    void ContinueConsentFlow();
    // Whether advertising was switched on at start-up; read on every request.
    bool AdvertisingEnabled() const;
    // False once the player removed advertisements ("REMOVE_ADS" present and not 0).
    bool CanShowAds() const;
    // Turns interstitials and banners off (and removes the banner), or on again.
    void RemoveAds(bool remove);
    // Asks for an interstitial; the completion (when given) runs once it has closed, or at once
    // when advertising is off or removed.
    void ShowInterstitial(const std::function<void()>& completion, const std::string& Placement,
                          bool autoDisableLoading);
    // Whether an interstitial would show now.
    bool IsInterstitialAvailable();
    // Asks for a rewarded video; the completion (when given) runs, with true, once the reward
    // is earned. True when a video is being shown.
    bool ShowRewardedVideo(const std::function<void(bool)>& completion,
                           const std::string& Placement);
    // Whether a rewarded video would show now; "REMOVE_ADS" does not matter.
    bool IsRewardVideoAvailable();
    // Asks for a banner, unless advertising is off or removed.
    void ShowBanner(BannerPosition position, BannerType bannerType);
    // Removes the banner and stops its retries.
    void HideBanner();
    // Whether the adapter reported the banner displayed.
    bool IsBannerOnScreen() const { return isBannerOnScreen; }
    // The adapter requests go to, or nullptr before the choice or without one.
    ICustomAds* SelectedAdvertiser() const;

    // True while the consent question may still be asked (nobody answered it yet).
    static bool CanShowConsent();
    static void CanShowConsent(bool value);

    bool initialized = false;        // ContinueInitialization has run
    bool isTestAds = false;          // the networks' test mode
    bool enableConsentFlow = false;  // wait for the consent answer before starting the network
    bool enableDebugger = false;     // the network's integration check at start
    SupportedAdvertisers typeAdvertiser = SupportedAdvertisers::None;
    std::vector<Advertiser> advertisers;      // per-network configuration entries
    Advertiser advertiser;                    // the entry chosen, holding the attached adapter
    engine::Ref<BaseAds> selectedAdvertiser;  // none until the choice found an adapter
    bool isBannerOnScreen = false;
    bool hideBanners = false;  // the game asked to hide banners: no more retries

protected:
    // Hears the consent answer.
    void OnEnable() override;
    void OnDisable() override;

private:
    void LoadBanner(BannerPosition position, BannerType type);
    void BannerDisplayedResult(bool succesfullyDisplayed, BannerPosition position, BannerType type);

    bool askingForBanner = false;  // inside the adapter's ShowBanner
};

}  // namespace Orvane::Ads
