/*
 * Keeps one app-open advertisement loaded and shows it on request or when the application returns
 * to the foreground. InitializeAds starts the network, whose completion hooks up the load and
 * application-state events and asks for the first load; a failed load moves on to the next tier.
 * Showing stops the game's time, and dismissal or a failure to present restores it, runs the
 * caller's completion and loads the next one. The isShowingAd flag ties these steps together, so
 * LeaveScreen undoes the time stop only once.
 */
#include "game/ads/CustomAppOpenAdmob.h"

#include <fmt/format.h>

#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/GameMessages.h"
#include "game/core/GameUtils.h"
#include "sdk/ads/OpenAdNetwork.h"

namespace Orvane::Ads {

sdk::OpenAdNetwork& CustomAppOpenAdmob::Network() const {
    return GetWorld().GetService<sdk::OpenAdNetwork>();
}

void CustomAppOpenAdmob::InitializeAds(const AppOpenAdvertiserSettings& settings, bool testAd) {
    enableTestAd = testAd;
    ID_TIER_1 = settings.ID_TIER_1;
    ID_TIER_2 = settings.ID_TIER_2;
    ID_TIER_3 = settings.ID_TIER_3;
    ID_TEST = sdk::OpenAdNetwork::kTestUnitId;
    sdk::OpenAdNetwork& network = Network();
    // Subscribed before Initialize, so the completion is heard however soon it is reported.
    network.InitializationCompleted.AddListener(this, &CustomAppOpenAdmob::NetworkInitialized);
    network.Initialize();
}

void CustomAppOpenAdmob::NetworkInitialized() {
    engine::Log::Info("AOA initialization completed");
    sdk::OpenAdNetwork& network = Network();
    network.AppStateChanged.AddListener(this, &CustomAppOpenAdmob::AppStateChanged);
    network.AdLoaded.AddListener(this, &CustomAppOpenAdmob::AdLoaded);
    network.AdFailedToLoad.AddListener(this, &CustomAppOpenAdmob::AdFailedToLoad);
    LoadAppOpenAd(nullptr);
}

std::string CustomAppOpenAdmob::UnitToLoad() const {
    // In test mode the tier number still counts up after failures, but each try asks for the same
    // test unit.
    if (enableTestAd)
        return ID_TEST;
    return tierIndex == 3 ? ID_TIER_3 : tierIndex == 2 ? ID_TIER_2 : ID_TIER_1;
}

void CustomAppOpenAdmob::LoadAppOpenAd(std::function<void()> actionLoadDone) {
    loadDone = std::move(actionLoadDone);
    // One load at a time, so the tiers answer in their order.
    if (loading)
        return;
    loading = true;
    const std::string unit = UnitToLoad();
    engine::Log::InfoF("Start request Open App Ads: Tier{0}- ID:{1}", tierIndex, unit);
    Network().Load(unit);
}

void CustomAppOpenAdmob::AdFailedToLoad(const std::string& unitId, const sdk::AdError& error) {
    // Cleared before the next tier is asked for, or LoadAppOpenAd would return at its
    // one-load-at-a-time check.
    loading = false;
    engine::Log::InfoF("Failed to load AOA tier {0} - id: {1}. Reason: {2}", tierIndex, unitId,
                       error.description);
    // From tier 1, failures give 2 and then 3, each loading again; the third failure gives 4,
    // which ends the round.
    ++tierIndex;
    if (tierIndex < 4) {
        // The completion travels on to the next tier's load, so it runs if a later tier succeeds.
        LoadAppOpenAd(std::exchange(loadDone, nullptr));
        return;
    }
    // All three tiers failed: nothing more until a show, dismissal or failure asks again.
    tierIndex = 1;
    loadDone = nullptr;
}

void CustomAppOpenAdmob::AdLoaded(const std::string& /*unitId*/,
                                  const std::shared_ptr<sdk::OpenAd>& loaded) {
    loading = false;
    engine::Log::Info("LoadAppOpenAd App open ad is loaded");
    ad = loaded;
    initialized = true;
    // The next load starts again from the first tier, whichever one answered this time.
    tierIndex = 1;
    loadTime = utcNow();
    // Emptied before the call, so a completion that starts another load can store its own without
    // losing it.
    if (std::function<void()> done = std::exchange(loadDone, nullptr))
        done();
}

bool CustomAppOpenAdmob::IsAppOpenAdAvailable() {
    if (!ad)
        return false;
    // The ratio of 3600 makes the count fractional hours: 3 hours 30 minutes gives 3.5 and is
    // fresh, while exactly 4.0 is already stale.
    const std::chrono::duration<double, std::ratio<3600>> age = utcNow() - loadTime;
    return age.count() < kFreshHours;
}

bool CustomAppOpenAdmob::ShowAppOpenAd(std::function<void()> AppOpenAdClosed) {
    // Never over a full-screen advertisement of the game (or its consent question).
    const AppOpenAdManager* controller = GetWorld().FindObjectOfType<AppOpenAdManager>();
    // A refusal returns before the completion is stored, so it is never run and the previous one
    // stays untouched.
    if (!IsAppOpenAdAvailable() || isShowingAd || (controller && controller->ResumeFromAds))
        return false;
    ad->Presented.AddListener(this, &CustomAppOpenAdmob::AdPresented);
    ad->ImpressionRecorded.AddListener(this, &CustomAppOpenAdmob::AdImpressionRecorded);
    ad->Paid.AddListener(this, &CustomAppOpenAdmob::AdPaid);
    ad->Dismissed.AddListener(this, &CustomAppOpenAdmob::AdDismissed);
    ad->FailedToPresent.AddListener(this, &CustomAppOpenAdmob::AdFailedToPresent);
    appOpenAdClosed = std::move(AppOpenAdClosed);
    // Taken at once: a second request before the ad reports itself on screen must not show
    // another one.
    isShowingAd = true;
    // Read before the stop below; read after it, LeaveScreen would restore 0 and leave the game
    // frozen.
    timeScaleBefore = GetWorld().GetTime().TimeScale();
    GetWorld().GetTime().SetTimeScale(0.f);
    ad->Show();
    engine::Log::Info("=== Show AOA ===");
    return true;
}

void CustomAppOpenAdmob::LeaveScreen() {
    // Without an advertisement up there is nothing to restore, and writing timeScaleBefore could
    // overwrite a time scale set by someone else.
    if (!isShowingAd)
        return;
    isShowingAd = false;
    GetWorld().GetTime().SetTimeScale(timeScaleBefore);
}

void CustomAppOpenAdmob::AdPresented() {
    engine::Log::Info("Displayed app open ad");
    isShowingAd = true;
}

void CustomAppOpenAdmob::AdImpressionRecorded() {
    engine::Log::Info("Recorded ad impression");
    AnalyticsManager::LogEventClickAOAAds();
}

void CustomAppOpenAdmob::AdPaid(const sdk::AdValue& value) {
    engine::Log::InfoF("Received paid event. (currency: {0}, value: {1}", value.currencyCode,
                       value.valueMicros);
}

void CustomAppOpenAdmob::AdDismissed() {
    engine::Log::Info("Closed app open ad");
    // The shown advertisement is let go first, so IsAppOpenAdAvailable answers false until the
    // next load. Time runs again before the message and the completion, so both find the game
    // moving.
    ad.reset();
    LeaveScreen();
    GameUtils::RaiseMessage(GameMessages::AppOpenAdMessage{AppOpenAdState::CLOSED});
    if (appOpenAdClosed)
        appOpenAdClosed();
    LoadAppOpenAd(nullptr);
}

// Ends like a dismissal, completion included, but raises no CLOSED message since nothing was on
// the screen.
void CustomAppOpenAdmob::AdFailedToPresent(const sdk::AdError& error) {
    engine::Log::InfoF("Failed to present the ad (reason: {0})", error.description);
    ad.reset();
    LeaveScreen();
    if (appOpenAdClosed)
        appOpenAdClosed();
    LoadAppOpenAd(nullptr);
}

void CustomAppOpenAdmob::AppStateChanged(bool foreground) {
    const AppOpenAdManager* controller = GetWorld().FindObjectOfType<AppOpenAdManager>();
    // While ResumeFromAds is set, coming to the foreground means returning from the game's own
    // advertisement or the consent question.
    if (!controller || controller->ResumeFromAds)
        return;
    // The switch is checked here because ShowAppOpenAd of the adapter does not look at it; only
    // the controller's does.
    if (foreground && controller->AppOpenAdEnabled())
        ShowAppOpenAd(nullptr);
}

// An adapter destroyed with its advertisement up would otherwise leave the game's time at 0.
void CustomAppOpenAdmob::OnDestroy() {
    LeaveScreen();
}

}  // namespace Orvane::Ads
