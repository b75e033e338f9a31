/*
 * Runs interstitials, rewarded videos and banners over one ad network, from the consent answer to
 * the paid-impression report. InitializeAds leads to StartSdk, at once or after
 * ContinueConsentFlow, and the network's completion event then registers the ad listeners and
 * makes the first loads. A full-screen advertisement goes through TakeFullScreen, which holds back
 * app-open advertisements, and ends with ReleaseFullScreen followed by ClearResumeFromAds, in that
 * order. The fullScreen state decides what may show next, and completions are taken out of their
 * fields before they run.
 */
#include "game/ads/CustomIronSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Timers.h"
#include "engine/World.h"
#include "game/ads/Advertisements.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/BaseAppOpenAds.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/FirebaseRemoteConfigManager.h"
#include "game/dialogs/ConsentDialog.h"
#include "game/dialogs/LoadingAdsCanvas.h"
#include "sdk/ads/AdNetwork.h"

namespace Orvane::Ads {
namespace {

constexpr float kStartDelaySeconds = 1.f;          // game seconds before the network starts
constexpr float kInterstitialReloadSeconds = 2.f;  // game seconds between failed loads
constexpr float kBannerRetrySeconds = 1.f;         // game seconds between failed banners
constexpr float kAfterCloseSeconds = 1.f;          // game seconds from a close to the completion

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Code 3 with the description "timeout" becomes "3-timeout".
std::string Described(const sdk::AdError& error) {
    return fmt::format("{}-{}", error.code, error.description);
}

void SetTimeScale(engine::World& world, float scale) {
    world.GetTime().SetTimeScale(scale);
}

void HideLoadingOverlay() {
    // Only an overlay that was made can be up; none is made for hiding it.
    LoadingAdsCanvas* overlay =
        LoadingAdsCanvas::IsExist() ? LoadingAdsCanvas::Instance() : nullptr;
    if (overlay)
        overlay->HideLoading();
}

}  // namespace

sdk::AdNetwork& CustomIronSource::Network() const {
    return GetWorld().GetService<sdk::AdNetwork>();
}

void CustomIronSource::InitializeAds(const std::vector<AdvertiserSettings>& platformSettings,
                                     bool isTestAd, bool debugger, bool consentRequired) {
    // This becomes true only in SdkInitializationCompleted, once the network has reported back and
    // its listeners are in place.
    if (initialized)
        return;
    engine::Log::Info("IronSource Start Initialization");
    const auto entry = std::find_if(
        platformSettings.begin(), platformSettings.end(),
        [](const AdvertiserSettings& s) { return s.platform == SupportedPlatforms::Android; });
    if (entry == platformSettings.end()) {
        engine::Log::Error("IronSource has no settings for Android: the network stays off");
        return;
    }
    bannerId = entry->idBanner;
    interstitialId = entry->idInterstitial;
    rewardedVideoId = entry->idRewarded;
    // Test mode swaps only the application key; the unit identifiers above still come from the
    // settings entry.
    appKey = isTestAd ? ID_TEST_APP : entry->appId;
    enableConsent = consentRequired;
    enableDebugger = debugger;

    bool accept = true;
    if (enableConsent) {
        // Negative means not answered yet, 0 refused and above 0 accepted. Only the unanswered
        // case opens the dialog and puts off the start.
        const int answer = ConsentDialog::AcceptConsent();
        if (answer < 0) {
            // The answer comes back through the facade's ContinueConsentFlow. The question stays
            // until it is answered, whatever scene comes meanwhile: gone with a scene, it would
            // leave the game stopped and the network never started.
            if (ConsentDialog* dialog = ConsentDialog::Setup()) {
                GetWorld().MarkSurviveSceneLoads(dialog->GetSceneObject());
                dialog->Show();
            }
            return;
        }
        accept = answer != 0;
    }
    StartRoutine(StartSdk(accept));
}

void CustomIronSource::ContinueConsentFlow() {
    // Stricter than a test for non-zero: a still unanswered question, which is negative, counts as
    // a refusal here.
    const bool accept = ConsentDialog::AcceptConsent() > 0;
    // Asked again once the network runs (from the settings, say): only the answer changes.
    if (initialized || sdkStarting) {
        // Without the consent flow the network was never given an answer at start, so it gets none
        // now either.
        if (enableConsent)
            Network().SetConsent(accept);
        return;
    }
    StartRoutine(StartSdk(accept));
}

engine::Routine CustomIronSource::StartSdk(bool accept) {
    // Set ahead of the wait, so a consent answer during that second finds a start under way and
    // does not launch a second one.
    sdkStarting = true;
    co_await engine::WaitSeconds(kStartDelaySeconds);
    // The house network reports rewards on the device and follows the connection by itself,
    // so there is nothing to switch on for either.
    sdk::AdNetwork& network = Network();
    if (enableDebugger) {
        engine::Log::Info(std::string("IronSource plugin Version: ") + sdk::AdNetwork::Version());
        engine::Log::Info("IronSource GetAdvertiserId : " + network.AdvertiserId());
        network.ValidateIntegration();
    }
    if (enableConsent) {
        // Given before Init, so the network already knows the answer when it starts.
        network.SetConsent(accept);
        engine::Log::Info(std::string("IronSource consent: ") + TrueFalse(accept));
    }
    // Registered before Init, since the rest of the setup hangs on this event: without it
    // initialized stays false and nothing can show.
    network.InitializationCompleted.AddListener(this,
                                                &CustomIronSource::SdkInitializationCompleted);
    network.Init(appKey);
}

void CustomIronSource::SdkInitializationCompleted() {
    engine::Log::Info("IronSource Initialization Completed");
    sdk::AdNetwork& network = Network();
    // The banner listeners go in before LoadBanner below, so the result of the first load is not
    // missed.
    network.ImpressionPaid.AddListener(this, &CustomIronSource::ImpressionDataReadyEvent);
    network.BannerLoaded.AddListener(this, &CustomIronSource::BannerOnAdLoadedEvent);
    network.BannerLoadFailed.AddListener(this, &CustomIronSource::BannerOnAdLoadFailedEvent);
    network.BannerClicked.AddListener(this, &CustomIronSource::BannerOnAdClickedEvent);

    Advertisements* facade = Advertisements::Instance();
    // A player who removed advertisements gets no banner and no interstitial load here, nor the
    // interstitial listeners. Rewarded videos are set up below regardless.
    if (facade && facade->CanShowAds()) {
        LoadBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
        if (!isInitedInterstitial) {
            isInitedInterstitial = true;
            network.InterstitialReady.AddListener(this,
                                                  &CustomIronSource::InterstitialOnAdReadyEvent);
            network.InterstitialLoadFailed.AddListener(
                this, &CustomIronSource::InterstitialOnAdLoadFailed);
            network.InterstitialShowSucceeded.AddListener(
                this, &CustomIronSource::InterstitialOnAdShowSucceededEvent);
            network.InterstitialShowFailed.AddListener(
                this, &CustomIronSource::InterstitialOnAdShowFailedEvent);
            network.InterstitialClicked.AddListener(
                this, &CustomIronSource::InterstitialOnAdClickedEvent);
            network.InterstitialClosed.AddListener(this,
                                                   &CustomIronSource::InterstitialOnAdClosedEvent);
            RequestInterstitial();
        }
    }
    // The flag keeps the listeners from being added twice, which would run the reward handler
    // twice for one video.
    if (!isInitedRewardVideo) {
        isInitedRewardVideo = true;
        network.RewardedReady.AddListener(this, &CustomIronSource::RewardedVideoOnAdReadyEvent);
        network.RewardedShowFailed.AddListener(this,
                                               &CustomIronSource::RewardedVideoOnAdShowFailedEvent);
        network.RewardedClosed.AddListener(this, &CustomIronSource::RewardedVideoOnAdClosedEvent);
        network.Rewarded.AddListener(this, &CustomIronSource::RewardedVideoOnAdRewardedEvent);
        network.RewardedClicked.AddListener(this, &CustomIronSource::RewardedVideoOnAdClickedEvent);
    }
    // Set last: until here both availability checks answer false, even if the network already has
    // something ready.
    initialized = true;
    sdkStarting = false;
    engine::Log::Info(ToString() + " Init Complete: ");
}

// --- Full screen ---

void CustomIronSource::TakeFullScreen(FullScreen kind) {
    fullScreen = kind;
    // The manager is remembered, so the flag is later cleared on the same object it was set on.
    resumeHolder = GetWorld().FindObjectOfType<AppOpenAdManager>();
    if (resumeHolder)
        resumeHolder->ResumeFromAds = true;
    // A pending interstitial leaves time running, because the delay before it is still to pass;
    // ShowPendingInterstitial stops time when the advertisement itself comes up.
    if (kind != FullScreen::PendingInterstitial)
        SetTimeScale(GetWorld(), 0.f);
}

// Leaves ResumeFromAds set on purpose of its callers: after an interstitial the flag must outlast
// the close by a second, so clearing it is a separate step.
void CustomIronSource::ReleaseFullScreen() {
    fullScreen = FullScreen::None;
    SetTimeScale(GetWorld(), 1.f);
}

void CustomIronSource::ClearResumeFromAds() {
    // A full-screen advertisement that came up meanwhile keeps the flag for itself.
    if (fullScreen != FullScreen::None)
        return;
    if (resumeHolder)
        resumeHolder->ResumeFromAds = false;
    resumeHolder.Reset();
}

bool CustomIronSource::AppOpenAdShowing() const {
    const AppOpenAdManager* appOpen = GetWorld().FindObjectOfType<AppOpenAdManager>();
    // Either the manager or its adapter may be absent, and then no app-open advertisement can be
    // up.
    const auto* adapter = appOpen ? appOpen->selectedAdvertiser.Get() : nullptr;
    return adapter && adapter->IsShowingAd();
}

// --- Interstitials ---

bool CustomIronSource::IsInterstitialAvailable() {
    const bool ready = Network().IsInterstitialReady();
    engine::Log::Info(std::string("IronSource -> Interstitial initialized: ") +
                      TrueFalse(initialized) + " - available: " + TrueFalse(ready));
    return initialized && ready;
}

bool CustomIronSource::ShowInterstitial(std::function<void()> InterstitialClosed,
                                        const std::string& /*Placement*/, bool autoDisableLoading) {
    // A pending interstitial does not count as busy, so a newer request can take its place; one
    // already on the screen, a rewarded video or an app-open advertisement refuses the request.
    const bool busy =
        (fullScreen != FullScreen::None && fullScreen != FullScreen::PendingInterstitial) ||
        AppOpenAdShowing();
    const double now = GetWorld().GetTime().GameTime();
    if (!busy && IsInterstitialAvailable() && interstitialReadyTime <= now) {
        // A request within the half second replaces the one waiting; nothing will show for
        // that one, so its completion runs now.
        if (std::function<void()> replaced = std::exchange(OnInterstitialClosed, nullptr))
            replaced();
        OnInterstitialClosed = std::move(InterstitialClosed);
        autoDisableLoadingInter = autoDisableLoading;
        if (LoadingAdsCanvas* overlay = LoadingAdsCanvas::Instance())
            overlay->ShowLoading();
        // The earlier request's timer is stopped before a new one starts, or the first would fire
        // early and show the advertisement ahead of the new delay.
        obInter.Dispose();
        TakeFullScreen(FullScreen::PendingInterstitial);
        // The callback uses this adapter, so AddTo ties the subscription to its life; OnDestroy
        // disposes of it as well.
        obInter = GetWorld()
                      .GetService<engine::Timers>()
                      .Timer(kInterstitialDelay)
                      .Subscribe([this](std::int64_t) { ShowPendingInterstitial(); })
                      .AddTo(engine::Ref<engine::Object>(this));
        return true;
    }
    engine::Log::Info("Interstitial not available or not ready Capping-Time");
    // The completion runs on refusal too, before the return, so a caller must not also go on by
    // itself when it gets false.
    if (InterstitialClosed)
        InterstitialClosed();
    // Asks for a load now, so a later request has a better chance of finding one ready.
    RequestInterstitial();
    return false;
}

// Runs when the delay has passed. Leaving the pending state means further requests are refused
// instead of replacing this one.
void CustomIronSource::ShowPendingInterstitial() {
    fullScreen = FullScreen::Interstitial;
    Network().ShowInterstitial();
    SetTimeScale(GetWorld(), 0.f);
}

void CustomIronSource::RequestInterstitial() {
    engine::Log::Info("IronSource Start Loading Interstitial");
    Network().LoadInterstitial();
}

void CustomIronSource::ReloadInterstitial() {
    // Ten retries, each two game seconds after its failure, then silence. A successful load or
    // show sets the count back to 0, while a refused ShowInterstitial still asks for a load
    // without touching it.
    if (currentRetryInterstitial >= maxRetryCount)
        return;
    ++currentRetryInterstitial;
    engine::Log::Info("IronSource RETRY " + std::to_string(currentRetryInterstitial));
    // The adapter is passed as a parameter and not captured: the lambda object is gone after this
    // statement, and a capture read after the wait would be read from a destroyed object. A
    // parameter is kept in the coroutine's own frame.
    StartRoutine([](CustomIronSource& self) -> engine::Routine {
        co_await engine::WaitSeconds(kInterstitialReloadSeconds);
        self.RequestInterstitial();
    }(*this));
}

engine::Routine CustomIronSource::InterstitialClosedRoutine() {
    // This counts game seconds, so it ends only because ReleaseFullScreen has already set the time
    // scale back to 1.
    co_await engine::WaitSeconds(kAfterCloseSeconds);
    ClearResumeFromAds();
    // Taken out before the call, because ShowInterstitial runs whatever is still stored as a
    // replaced completion: one that asks for the next interstitial would otherwise be run again
    // from inside itself.
    if (std::function<void()> completion = std::exchange(OnInterstitialClosed, nullptr))
        completion();
    RequestInterstitial();
    // When the caller did not ask for this, the loading overlay stays up after the completion and
    // hiding it is the caller's task.
    if (autoDisableLoadingInter)
        HideLoadingOverlay();
}

void CustomIronSource::InterstitialOnAdReadyEvent() {
    engine::Log::Info("IronSource Interstitial Loaded");
    currentRetryInterstitial = 0;
    OnInterstitialAvailable();
}

void CustomIronSource::InterstitialOnAdLoadFailed(const sdk::AdError& error) {
    engine::Log::Info(ToString() + " Interstitial Failed To Load " + Described(error));
    ReloadInterstitial();
}

void CustomIronSource::InterstitialOnAdShowSucceededEvent() {
    engine::Log::Info("IronSource show success Interstitial");
    currentRetryInterstitial = 0;
}

void CustomIronSource::InterstitialOnAdShowFailedEvent(const sdk::AdError& error) {
    engine::Log::Info(ToString() + " Interstitial Failed To Show " + Described(error));
    // Has to come before ClearResumeFromAds, which does nothing while fullScreen is still set.
    ReleaseFullScreen();
    HideLoadingOverlay();
    ClearResumeFromAds();
    // Only logs the reason; the recovery is the steps around it.
    OnInterstitialFailedToShow(error.description);
    // Nothing was shown: the caller goes on, as it does when nothing could be shown at all.
    if (std::function<void()> completion = std::exchange(OnInterstitialClosed, nullptr))
        completion();
    // A failed show uses up one of the same retries as a failed load.
    ReloadInterstitial();
}

void CustomIronSource::InterstitialOnAdClickedEvent() {
    engine::Log::Info("IronSource Clicked Interstitial");
    AnalyticsManager::LogEventClickInterAds();
}

void CustomIronSource::InterstitialOnAdClosedEvent() {
    engine::Log::Info("IronSource Closed Interstitial");
    ReleaseFullScreen();
    // The cap counts from the close, not from the show, and a failed show does not move it.
    // Closing at 100 with a capping time of 30 gives 130: a request at 129 is refused and one at
    // 130 passes.
    interstitialReadyTime =
        static_cast<float>(GetWorld().GetTime().GameTime()) +
        static_cast<float>(FirebaseRemoteConfigManager::interstitialCappingTime);
    StartRoutine(InterstitialClosedRoutine());
}

// --- Rewarded videos ---

bool CustomIronSource::IsRewardVideoAvailable() {
    const bool available = Network().IsRewardedVideoAvailable();
    engine::Log::Info(std::string("IronSource -> Reward Video initialized: ") +
                      TrueFalse(initialized) + " - available: " + TrueFalse(available));
    return initialized && available;
}

bool CustomIronSource::ShowRewardVideo(std::function<void(bool)> CompleteMethod,
                                       const std::string& /*Placement*/) {
    // Unlike an interstitial, a rewarded video is refused by a pending interstitial as well, since
    // any state but None blocks it. The completion is then dropped without being run, and the
    // player sees the notice.
    if (!IsRewardVideoAvailable() || fullScreen != FullScreen::None || AppOpenAdShowing()) {
        ShowMessage("Reward video not available");
        return false;
    }
    OnRewardVideoCompleteMethod = std::move(CompleteMethod);
    // State, flag and time stop are in place before the network is asked to show, so an event
    // raised during that call finds them set.
    TakeFullScreen(FullScreen::Rewarded);
    Network().ShowRewardedVideo();
    return true;
}

engine::Routine CustomIronSource::RewardRoutine(bool reward) {
    // Taken now: the close that follows in this frame forgets whatever is still stored.
    std::function<void(bool)> completion = std::exchange(OnRewardVideoCompleteMethod, nullptr);
    // The game's reward code runs on the next frame, outside the network's own event.
    co_await engine::NextFrame{};
    if (completion) {
        completion(reward);
        OnRewardVideoCompleted();
    }
    // A second later the flag is cleared once more; if the video or another full-screen
    // advertisement is still up then, ClearResumeFromAds leaves it set.
    co_await engine::WaitSeconds(kAfterCloseSeconds);
    ClearResumeFromAds();
}

void CustomIronSource::RewardedVideoOnAdReadyEvent() {
    engine::Log::Info("IronSource Rewarded Video Ready");
    OnRewardVideoAvailable();
}

void CustomIronSource::RewardedVideoOnAdRewardedEvent(const sdk::Reward& reward) {
    engine::Log::InfoF("IronSource Rewarded Video Watched: reward {0}", reward.amount);
    // Time runs again from the reward on, though the video may not be closed yet: the wait in
    // RewardRoutine counts game seconds and would not end at a time scale of 0. The fullScreen
    // state stays until the close.
    SetTimeScale(GetWorld(), 1.f);
    StartRoutine(RewardRoutine(true));
}

void CustomIronSource::RewardedVideoOnAdClosedEvent() {
    engine::Log::Info("IronSource Rewarded Video OnAdClosed");
    // Closed before the end: no reward, and none can come for this video any more.
    OnRewardVideoCompleteMethod = nullptr;
    // Released first, so that ClearResumeFromAds finds no full-screen state and clears the flag at
    // once, without the second's wait an interstitial has.
    ReleaseFullScreen();
    ClearResumeFromAds();
}

void CustomIronSource::RewardedVideoOnAdShowFailedEvent(const sdk::AdError& error) {
    engine::Log::Error("IronSource Rewarded Video OnAdFailedToShow " + Described(error));
    // The completion is forgotten unrun, so the caller hears nothing of the failure through it.
    OnRewardVideoCompleteMethod = nullptr;
    ReleaseFullScreen();
    ClearResumeFromAds();
    OnRewardVideoFailedToShow(error.description);
}

void CustomIronSource::RewardedVideoOnAdClickedEvent(const sdk::Reward& reward) {
    engine::Log::Info("IronSource Rewarded Video Clicked, name = " + reward.name);
    AnalyticsManager::LogEventClickRewardedVideoAds();
}

// --- Banners ---

void CustomIronSource::ShowBanner(BannerPosition position, BannerType /*bannerType*/,
                                  BannerResult /*DisplayResult*/) {
    // Whatever type is asked for, a smart banner is loaded.
    LoadBanner(position, BannerType::SmartBanner);
}

void CustomIronSource::LoadBanner(BannerPosition position, BannerType type) {
    engine::Log::Info("IronSource Start Loading Banner");
    sdk::AdNetwork& network = Network();
    // The banner on the screen is taken down before its successor is requested, so two never
    // overlap.
    if (bannerLoaded)
        network.DestroyBanner();
    bannerPosition = position;
    bannerType = type;
    // Remembers that the game wants a banner, which the delayed retry checks before loading again.
    bannerWanted = true;
    network.LoadBanner(position == BannerPosition::BOTTOM ? sdk::BannerPosition::Bottom
                                                          : sdk::BannerPosition::Top);
}

void CustomIronSource::HideBanner() {
    engine::Log::Info("IronSource Hide banner");
    // Cleared so that a retry already waiting finds it false and gives up.
    bannerWanted = false;
    bannerLoaded = false;
    Network().DestroyBanner();
}

void CustomIronSource::BannerOnAdLoadedEvent() {
    engine::Log::Info("IronSource Banner Loaded");
    engine::Log::Info(ToString() + " banner ad shown");
    bannerLoaded = true;
}

void CustomIronSource::BannerOnAdLoadFailedEvent(const sdk::AdError& error) {
    engine::Log::Info("IronSource Banner -> Error code: " + Described(error));
    bannerLoaded = false;
    // Unlike interstitials, banner retries have no upper count: each failure plans one more load a
    // game second later, until one succeeds or HideBanner is called. The adapter is a parameter
    // for the same lifetime reason as in ReloadInterstitial.
    StartRoutine([](CustomIronSource& self) -> engine::Routine {
        co_await engine::WaitSeconds(kBannerRetrySeconds);
        // A banner the game took down meanwhile stays down.
        if (self.bannerWanted)
            self.LoadBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
    }(*this));
}

void CustomIronSource::BannerOnAdClickedEvent() {
    AnalyticsManager::LogEventClickBannerAds();
}

// --- Paid impressions and the application ---

void CustomIronSource::ImpressionDataReadyEvent(const sdk::ImpressionReport& report) {
    // A report without revenue is dropped here, which also makes reading *report.revenue below
    // valid.
    if (!report.revenue)
        return;
    engine::Log::Info(fmt::format("Impression: {} {} {} {} {}", report.adNetwork, report.adUnit,
                                  report.placement, report.country, *report.revenue));
    engine::Log::Info("Impression data: " + report.allData);
    engine::Log::Info("Ad revenue paid");
    // Filled by position, so the order must follow ImpressionData: two swapped strings would still
    // compile and send wrong values to analytics.
    const ImpressionData impression{report.country,   report.adNetwork, report.auctionId,
                                    report.placement, *report.revenue,  report.adUnit};
    // Without an analytics manager in the world, the impression is only written to the log.
    if (FirebaseManager* analytics = GetWorld().FindObjectOfType<FirebaseManager>())
        analytics->LogEventUnGated("ad_Impression_ironsource",
                                   {{"ad_platform", std::string("IronSource")},
                                    {"ad_source", impression.NetworkName},
                                    {"ad_unit_name", impression.AdUnitIdentifier},
                                    {"currency", std::string("USD")},
                                    {"value", impression.Revenue},
                                    {"placement", impression.Placement},
                                    {"country_code", impression.CountryCode},
                                    {"ad_format", impression.AdFormat}});
}

// Passes both the pause and the resume on to the network.
void CustomIronSource::OnAppPause(bool paused) {
    Network().OnApplicationPause(paused);
}

void CustomIronSource::OnDestroy() {
    // Whatever was on its way or on the screen ends with the adapter: the game must not stay
    // frozen, nor the app-open advertisements held back, by an adapter that is gone.
    obInter.Dispose();
    // Covers a pending interstitial too, whose overlay is already up. With nothing taken, the time
    // scale is left as it is.
    if (fullScreen != FullScreen::None) {
        ReleaseFullScreen();
        HideLoadingOverlay();
    }
    // Comes after the release for the usual reason, and also runs when fullScreen is already None:
    // the second's wait after a close may have been cut short with the flag still set.
    ClearResumeFromAds();
}

}  // namespace Orvane::Ads
