#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace Orvane::Ads {

// An adapter's text form in log lines: "name (Orvane.Ads.Type)", its object's name and its
// type spelled with dots.
std::string AdapterText(const engine::Object& adapter);

// The ad networks the facade can be set up with.
enum class SupportedAdvertisers { None = 0, Admob = 1, AppLovin = 2, IronSource = 3 };
// The platforms a network entry can carry keys for.
enum class SupportedPlatforms { Android = 0, IOS = 1, Windows = 2 };
// Where a banner sits.
enum class BannerPosition { TOP = 0, BOTTOM = 1 };
// The banner's size class.
enum class BannerType { Banner = 0, SmartBanner = 1, Adaptive = 2 };

// One platform's application key and placement identifiers of a network, in the order
// {platform, appId, idBanner, idInterstitial, idRewarded}.
struct AdvertiserSettings {
    SupportedPlatforms platform = SupportedPlatforms::Android;
    std::string appId;  // the network's application key on that platform
    std::string idBanner;
    std::string idInterstitial;
    std::string idRewarded;
};

// Answers a banner request: whether it is displayed, and where and of which size it was asked.
using BannerResult = std::function<void(bool, BannerPosition, BannerType)>;

// What the facade asks of an ad-network adapter. ShowInterstitial and ShowRewardVideo return
// true exactly when an advertisement is being shown; the interstitial completion runs when it
// closes (or at once when nothing is shown), the rewarded one when the reward is earned.
class ICustomAds {
public:
    virtual ~ICustomAds() = default;

    // Starts the network with the entries of its platforms.
    virtual void InitializeAds(const std::vector<AdvertiserSettings>& PlatformSettings,
                               bool enableTestAd, bool enableDebugger, bool enableConsent) = 0;
    // Goes on once the player has answered the consent question.
    virtual void ContinueConsentFlow() = 0;
    // Whether a rewarded video can be shown now.
    virtual bool IsRewardVideoAvailable() = 0;
    // Shows a rewarded video; the completion runs with true once the reward is earned.
    virtual bool ShowRewardVideo(std::function<void(bool)> CompleteMethod,
                                 const std::string& Placement) = 0;
    // Whether an interstitial can be shown now.
    virtual bool IsInterstitialAvailable() = 0;
    // Shows an interstitial; the completion runs when it closes, or at once when none shows.
    virtual bool ShowInterstitial(std::function<void()> InterstitialClosed,
                                  const std::string& Placement, bool autoDisableLoading) = 0;
    // Whether banners can be asked for.
    virtual bool IsBannerAvailable() = 0;
    // Asks for a banner; an adapter that answers does so later, never from inside this call.
    virtual void ShowBanner(BannerPosition position, BannerType bannerType,
                            BannerResult DisplayResult) = 0;
    // Removes the banner.
    virtual void HideBanner() = 0;
    // The adapter's text form in the facade's log lines.
    virtual std::string ToString() const = 0;
};

}  // namespace Orvane::Ads
