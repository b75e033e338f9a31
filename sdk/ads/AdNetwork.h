#pragma once

#include <optional>
#include <string>

#include "engine/Event.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/AdScreen.h"

namespace engine {
class World;
}

namespace sdk {

// What a rewarded video grants.
struct Reward {
    std::string name;
    int amount = 0;
};

// The report of one paid impression.
struct ImpressionReport {
    std::optional<double> revenue;  // US dollars; empty when the format has no eCPM
    std::string country;
    std::string placement;  // as the show was asked for; "" for banners
    std::string adNetwork;  // "house"
    std::string auctionId;
    std::string adUnit;   // the format's name: "interstitial", "rewarded", "banner"
    std::string allData;  // the whole report as one JSON object
};

// The house mediation network: interstitials, rewarded videos and banners of the game's own
// house ads, served with the latency, fill and failures of ads.json (see AdScreen).
//
// Every request returns at once and its outcome comes later as one of the events below, raised
// on the main thread in a later frame, never from inside the request. Before Init has completed
// loads fail with not_initialized and shows with not_ready.
//
// Interstitials are loaded by the caller, one at a time (LoadInterstitial), and a shown one is
// used up. Rewarded videos load by themselves once the network has started, and again after
// each show; an unfilled load tries again 10 s later. A banner is displayed as soon as it has
// loaded, until DestroyBanner.
//
// A full-screen ad takes the screen when it is shown. An interstitial ends when the player
// closes it after its countdown, or on its own at its end: closed. A rewarded video ends when
// the player closes it (at any time) or on its own at its end; only one that played to the end
// raises rewarded, and then always just before closed, in the same frame.
//
// A world service: world.GetService<AdNetwork>().
class AdNetwork {
public:
    // The app key that serves test ads (marked as such on the screen).
    static constexpr const char* kTestAppKey = "house-test-app";
    // What every rewarded video grants.
    static constexpr const char* kRewardName = "Reward";
    static constexpr int kRewardAmount = 1;
    // The name of the ad network in impression reports.
    static constexpr const char* kNetworkName = "house";

    explicit AdNetwork(engine::World& world);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // --- Start ---

    // Records the player's privacy-consent answer (logged; impressions carry it).
    void SetConsent(bool consent);
    // The network's version, as an integration check prints it.
    static const char* Version() { return "1.0.0"; }
    // The advertising identifier of this install (the same in every run of one world).
    std::string AdvertiserId() const;
    // Logs what a developer should know: the app key, the consent answer, which events have no
    // listener.
    void ValidateIntegration() const;
    // Starts the network with an app key; InitializationCompleted follows after startSeconds.
    // An empty key is refused with a warning; a second call does nothing.
    void Init(const std::string& appKey);
    // True once InitializationCompleted has been raised.
    bool IsInitialized() const { return initialized_; }
    // The game went to the background (true) or came back: playback of the ad stands still.
    void OnApplicationPause(bool paused);

    // --- Interstitials ---

    // Loads an interstitial: InterstitialReady or InterstitialLoadFailed. Asking again while
    // one loads does nothing; asking while one is loaded raises InterstitialReady again.
    void LoadInterstitial();
    // True while a loaded interstitial waits to be shown.
    bool IsInterstitialReady() const { return interstitialLoaded_; }
    // Shows the loaded interstitial: InterstitialShowSucceeded and a paid impression, then
    // InterstitialClosed; or InterstitialShowFailed.
    void ShowInterstitial(const std::string& placement = {});

    // --- Rewarded videos ---

    // True while a loaded rewarded video waits to be shown.
    bool IsRewardedVideoAvailable() const { return rewardedLoaded_; }
    // Shows the rewarded video: a paid impression, then (Rewarded and) RewardedClosed; or
    // RewardedShowFailed.
    void ShowRewardedVideo(const std::string& placement = {});

    // --- Banners ---

    // Loads a banner and displays it at the position: BannerLoaded and a paid impression, or
    // BannerLoadFailed. A banner on the screen stays there until the new one has loaded.
    void LoadBanner(BannerPosition position);
    // Takes the banner off the screen and forgets a load in flight.
    void DestroyBanner();

    // --- Events ---

    engine::Event<> InitializationCompleted;
    engine::Event<ImpressionReport> ImpressionPaid;

    engine::Event<> BannerLoaded;
    engine::Event<AdError> BannerLoadFailed;
    engine::Event<> BannerClicked;

    engine::Event<> InterstitialReady;
    engine::Event<AdError> InterstitialLoadFailed;
    engine::Event<> InterstitialShowSucceeded;
    engine::Event<AdError> InterstitialShowFailed;
    engine::Event<> InterstitialClicked;
    engine::Event<> InterstitialClosed;

    engine::Event<> RewardedReady;
    engine::Event<AdError> RewardedShowFailed;
    engine::Event<> RewardedClosed;
    engine::Event<Reward> Rewarded;
    engine::Event<Reward> RewardedClicked;

private:
    LoadOutcome DecideLoad(AdFormat format);
    std::optional<AdError> ForcedShowError(AdFormat format);
    void LoadRewarded();
    void FinishRewardedLoad(const LoadOutcome& outcome);
    void QueueImpression(AdFormat format, const std::string& placement);
    ShowingAd FullScreen(AdFormat format) const;

    AdScreen& screen_;
    std::string appKey_;
    bool starting_ = false;
    bool initialized_ = false;
    std::optional<bool> consent_;
    bool interstitialLoading_ = false;
    bool interstitialLoaded_ = false;
    bool rewardedLoading_ = false;
    bool rewardedLoaded_ = false;
    int bannerLoad_ = 0;  // the banner load in flight; a destroyed banner's load is forgotten
    int forcedLoadErrors_[4] = {};  // per format, so loadErrorCount counts loads of that format
    int forcedShowErrors_[4] = {};
};

}  // namespace sdk
