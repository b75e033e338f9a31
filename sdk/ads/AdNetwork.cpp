/*
 * Runs the ad formats as a few flags and counters, while AdScreen supplies the settings, the
 * delayed callbacks and the playback. A load decides its outcome at once and queues a callback
 * that updates the flags and then raises the event. Init sets things going: its callback marks the
 * network as started and begins the first rewarded load. From then on rewarded videos keep
 * themselves supplied, through the retry in FinishRewardedLoad and the reload after each show,
 * while interstitials and banners wait for the caller.
 */
#include "sdk/ads/AdNetwork.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"

namespace sdk {
namespace {

// How long the network waits before it tries an unfilled rewarded video again.
constexpr double kRewardedRetrySeconds = 10;
// The country the house network reports its impressions from.
constexpr const char* kCountry = "US";

// The format's number is the index into the forced-error counters, so it has to stay below their
// size of 4.
int Index(AdFormat format) {
    return static_cast<int>(format);
}

// A timeout reads "102-The ad did not load in time".
std::string Described(const AdError& error) {
    return fmt::format("{}-{}", error.code, error.description);
}

}  // namespace

AdNetwork::AdNetwork(engine::World& world) : screen_(world.GetService<AdScreen>()) {}

AdNetwork::~AdNetwork() = default;

void AdNetwork::SetConsent(bool consent) {
    consent_ = consent;
    engine::Log::Info(std::string("House ads: consent ") + (consent ? "given" : "refused"));
}

std::string AdNetwork::AdvertiserId() const {
    // Depends on the world's seed alone. Multiplying by an odd number modulo 2^64 is one-to-one,
    // so different seeds give different identifiers.
    return fmt::format("house-{:016x}", screen_.Settings().seed * 0x9e3779b97f4a7c15ull);
}

void AdNetwork::ValidateIntegration() const {
    engine::Log::Info(std::string("House ads integration: version ") + Version() + ", app key " +
                      (appKey_.empty()          ? "not set"
                       : appKey_ == kTestAppKey ? "test"
                                                : "set") +
                      ", consent " +
                      (!consent_   ? "not asked"
                       : *consent_ ? "given"
                                   : "refused"));
    // The counts are taken at this moment, so listeners should be attached before the check is
    // run.
    const std::pair<const char*, std::size_t> listeners[] = {
        {"InitializationCompleted", InitializationCompleted.ListenerCount()},
        {"ImpressionPaid", ImpressionPaid.ListenerCount()},
        {"InterstitialReady", InterstitialReady.ListenerCount()},
        {"InterstitialClosed", InterstitialClosed.ListenerCount()},
        {"RewardedClosed", RewardedClosed.ListenerCount()},
        {"Rewarded", Rewarded.ListenerCount()},
        {"BannerLoadFailed", BannerLoadFailed.ListenerCount()},
    };
    for (const auto& [name, count] : listeners)
        if (count == 0)
            engine::Log::Warning(std::string("House ads integration: nothing listens to ") + name);
}

void AdNetwork::Init(const std::string& appKey) {
    if (starting_ || initialized_)
        return;
    if (appKey.empty()) {
        engine::Log::Warning("House ads: Init needs an app key; the network stays off");
        return;
    }
    // Set before the wait, so a second Init during startSeconds is ignored too. An empty key
    // returns before this point, which leaves a later call with a real key free to start the
    // network.
    starting_ = true;
    appKey_ = appKey;
    screen_.Queue(screen_.Settings().startSeconds, [this] {
        // Set before the event is raised, so a listener can load an interstitial or a banner
        // straight from its handler.
        initialized_ = true;
        engine::Log::Info("House ads: started");
        InitializationCompleted.Raise();
        LoadRewarded();
    });
}

void AdNetwork::OnApplicationPause(bool paused) {
    screen_.SetPaused(paused);
}

LoadOutcome AdNetwork::DecideLoad(AdFormat format) {
    return screen_.DecideLoad(screen_.Settings().Of(format), forcedLoadErrors_[Index(format)]);
}

std::optional<AdError> AdNetwork::ForcedShowError(AdFormat format) {
    return AdScreen::ForcedShowError(screen_.Settings().Of(format),
                                     forcedShowErrors_[Index(format)]);
}

ShowingAd AdNetwork::FullScreen(AdFormat format) const {
    const AdFormatSettings& served = screen_.Settings().Of(format);
    ShowingAd ad;
    ad.format = format;
    ad.testMode = appKey_ == kTestAppKey;
    ad.lengthSeconds = served.lengthSeconds;
    // A rewarded video may be left from the first second, at the cost of the reward. The caller
    // fills in the creative, once it is certain that the ad will play.
    ad.closableAfterSeconds = format == AdFormat::Rewarded ? 0 : served.closableAfterSeconds;
    return ad;
}

void AdNetwork::QueueImpression(AdFormat format, const std::string& placement) {
    ImpressionReport report;
    const std::optional<double> ecpm = screen_.Settings().Of(format).ecpm;
    // An eCPM is the price of a thousand impressions, so 12.0 gives 0.012 for this one. Without
    // one the revenue stays empty and is null in the JSON.
    if (ecpm)
        report.revenue = *ecpm / 1000.0;
    report.country = kCountry;
    report.placement = placement;
    report.adNetwork = kNetworkName;
    report.auctionId = screen_.NextAuctionId();
    report.adUnit = AdFormatName(format);
    // Revenue and consent start as null and are replaced when known, so the object has the same
    // keys in every report.
    nlohmann::json data = {{"adNetwork", report.adNetwork},
                           {"adUnit", report.adUnit},
                           {"auctionId", report.auctionId},
                           {"country", report.country},
                           {"placement", report.placement},
                           {"revenue", nullptr},
                           {"consent", nullptr}};
    if (report.revenue)
        data["revenue"] = *report.revenue;
    if (consent_)
        data["consent"] = *consent_;
    report.allData = data.dump();
    // The report is captured by value because the callback runs after this method has returned.
    screen_.Queue(0, [this, report] { ImpressionPaid.Raise(report); });
}

void AdNetwork::LoadInterstitial() {
    if (!initialized_) {
        screen_.Queue(
            0, [this] { InterstitialLoadFailed.Raise(AdError::Of(AdErrorCode::NotInitialized)); });
        return;
    }
    if (interstitialLoaded_) {
        screen_.Queue(0, [this] { InterstitialReady.Raise(); });
        return;
    }
    // The load under way answers this request as well, with a single event.
    if (interstitialLoading_)
        return;
    interstitialLoading_ = true;
    const LoadOutcome outcome = DecideLoad(AdFormat::Interstitial);
    screen_.Queue(outcome.delaySeconds, [this, outcome] {
        // Cleared before the event, so a handler of InterstitialLoadFailed can ask for the next
        // load at once.
        interstitialLoading_ = false;
        if (outcome.error) {
            InterstitialLoadFailed.Raise(*outcome.error);
            return;
        }
        interstitialLoaded_ = true;
        InterstitialReady.Raise();
    });
}

void AdNetwork::ShowInterstitial(const std::string& placement) {
    const auto fail = [this](AdErrorCode code) {
        screen_.Queue(0, [this, code] { InterstitialShowFailed.Raise(AdError::Of(code)); });
    };
    if (!interstitialLoaded_)
        return fail(AdErrorCode::NotReady);
    if (screen_.Showing())
        return fail(AdErrorCode::AlreadyShowing);
    // The ad counts as used from here on, even if a forced error follows, so the caller has to
    // load another. The two refusals above come earlier and leave the loaded state as it was.
    interstitialLoaded_ = false;
    if (const std::optional<AdError> forced = ForcedShowError(AdFormat::Interstitial)) {
        screen_.Queue(0, [this, error = *forced] { InterstitialShowFailed.Raise(error); });
        return;
    }
    ShowingAd ad = FullScreen(AdFormat::Interstitial);
    ad.creative = screen_.NextCreative();
    screen_.Play(
        ad, [this](bool) { screen_.Queue(0, [this] { InterstitialClosed.Raise(); }); },
        [this] { screen_.Queue(0, [this] { InterstitialClicked.Raise(); }); });
    // Queued ahead of the impression, so success is announced before the payment.
    screen_.Queue(0, [this] { InterstitialShowSucceeded.Raise(); });
    QueueImpression(AdFormat::Interstitial, placement);
}

// Does not test initialized_: its callers are the start callback, the retry and the rewarded show,
// and none of them gets here before the network has started.
void AdNetwork::LoadRewarded() {
    if (rewardedLoading_ || rewardedLoaded_)
        return;
    rewardedLoading_ = true;
    const LoadOutcome outcome = DecideLoad(AdFormat::Rewarded);
    screen_.Queue(outcome.delaySeconds, [this, outcome] { FinishRewardedLoad(outcome); });
}

void AdNetwork::FinishRewardedLoad(const LoadOutcome& outcome) {
    rewardedLoading_ = false;
    if (!outcome.error) {
        rewardedLoaded_ = true;
        RewardedReady.Raise();
        return;
    }
    engine::Log::Info("House ads: no rewarded video yet (" + Described(*outcome.error) +
                      "), trying again in 10 s");
    // Raised again for the wait, so a call to LoadRewarded in the meantime does nothing and just
    // one retry is pending.
    rewardedLoading_ = true;
    screen_.Queue(kRewardedRetrySeconds, [this] {
        // LoadRewarded returns early while this flag is set, so it has to be lowered first.
        rewardedLoading_ = false;
        LoadRewarded();
    });
}

void AdNetwork::ShowRewardedVideo(const std::string& placement) {
    // Takes a whole AdError and not a code, so that a forced error can go through it unchanged.
    const auto fail = [this](AdError error) {
        screen_.Queue(0, [this, error] { RewardedShowFailed.Raise(error); });
    };
    if (!rewardedLoaded_)
        return fail(AdError::Of(AdErrorCode::NotReady));
    if (screen_.Showing())
        return fail(AdError::Of(AdErrorCode::AlreadyShowing));
    rewardedLoaded_ = false;
    if (const std::optional<AdError> forced = ForcedShowError(AdFormat::Rewarded)) {
        fail(*forced);
        // The failed show used up the video, so its replacement starts loading now.
        LoadRewarded();
        return;
    }
    ShowingAd ad = FullScreen(AdFormat::Rewarded);
    ad.creative = screen_.NextCreative();
    const Reward reward{kRewardName, kRewardAmount};
    screen_.Play(
        ad,
        [this, reward](bool playedToEnd) {
            // The order of these two queued events matters: the reward has to come before the
            // close. A player who leaves early causes RewardedClosed alone.
            if (playedToEnd)
                screen_.Queue(0, [this, reward] { Rewarded.Raise(reward); });
            screen_.Queue(0, [this] { RewardedClosed.Raise(); });
            // Starts without waiting for the close event; rewardedLoaded_ was cleared when the
            // show began, so the load is accepted.
            LoadRewarded();
        },
        [this, reward] { screen_.Queue(0, [this, reward] { RewardedClicked.Raise(reward); }); });
    QueueImpression(AdFormat::Rewarded, placement);
}

void AdNetwork::LoadBanner(BannerPosition position) {
    // Each request takes a new number, which makes older loads stale. If load 1 is still waiting
    // when load 2 is asked for, the callback of load 1 finds 2 in bannerLoad_ and ends without
    // raising an event.
    const int load = ++bannerLoad_;
    if (!initialized_) {
        screen_.Queue(0,
                      [this] { BannerLoadFailed.Raise(AdError::Of(AdErrorCode::NotInitialized)); });
        return;
    }
    const LoadOutcome outcome = DecideLoad(AdFormat::Banner);
    screen_.Queue(outcome.delaySeconds, [this, outcome, load, position] {
        if (load != bannerLoad_)
            return;
        if (outcome.error) {
            BannerLoadFailed.Raise(*outcome.error);
            return;
        }
        // The creative is drawn only once the load has succeeded, so stale and failed loads use
        // none up.
        const ShownBanner banner{position, screen_.NextCreative(), appKey_ == kTestAppKey};
        screen_.PlaceBanner(banner,
                            [this] { screen_.Queue(0, [this] { BannerClicked.Raise(); }); });
        BannerLoaded.Raise();
        QueueImpression(AdFormat::Banner, "");
    });
}

void AdNetwork::DestroyBanner() {
    // Moves the number on, so that a load still waiting cannot put a banner back after this call.
    ++bannerLoad_;
    screen_.RemoveBanner();
}

}  // namespace sdk
