/*
 * Passes the game's requests for interstitials, rewarded videos and banners to one adapter
 * component picked during initialization. Until Initialize has led to an adapter being picked,
 * SelectedAdvertiser returns null and requests show no ad. Interstitials and banners need both the
 * world's ad switch and the stored ad-removal choice to allow them; rewarded videos need only the
 * switch. Banner results come back through a callback into BannerDisplayedResult, which asks again
 * after a failure unless hideBanners is set.
 */
#include "game/ads/Advertisements.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/Timers.h"
#include "engine/World.h"
#include "game/ads/BaseAds.h"
#include "game/ads/CustomIronSource.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/AdSwitches.h"
#include "game/core/StoredKeys.h"
#include "game/dialogs/AdsNotAvailable.h"
#include "game/dialogs/ConsentDialog.h"

namespace Orvane::Ads {

// Consent answers are listened for only while the component is enabled; OnDisable must remove
// exactly what is added here.
void Advertisements::OnEnable() {
    ConsentDialog::onAnswered.AddListener(this, &Advertisements::ContinueConsentFlow);
}

void Advertisements::OnDisable() {
    ConsentDialog::onAnswered.RemoveListener(this, &Advertisements::ContinueConsentFlow);
}

void Advertisements::Initialize() {
    engine::Log::Info("Initialize Orvane.Ads.Advertisements");
    if (initialized)
        return;
    StartRoutine(WaitForConsent([this] { ContinueInitialization(); }));
}

// Runs the continuation first, then yields one frame; the consent answer itself arrives
// separately, through ContinueConsentFlow. The function is taken by value so that the coroutine
// keeps its own copy.
engine::Routine Advertisements::WaitForConsent(std::function<void()> continuation) {
    continuation();
    co_await engine::NextFrame{};
}

void Advertisements::ContinueInitialization() {
    switch (typeAdvertiser) {
        case SupportedAdvertisers::AppLovin:
        case SupportedAdvertisers::IronSource: {
            // Both kinds go through the one mediation adapter and its network entry.
            auto& adapter = GetSceneObject().AddComponent<CustomIronSource>();
            // The settings come from the IronSource entry even when typeAdvertiser is AppLovin.
            // With no such entry, advertiser keeps the value it had.
            const auto entry = std::find_if(
                advertisers.begin(), advertisers.end(),
                [](const auto& a) { return a.advertiser == SupportedAdvertisers::IronSource; });
            if (entry != advertisers.end())
                advertiser =
                    Advertiser{engine::Ref<BaseAds>(adapter), SupportedAdvertisers::IronSource,
                               entry->advertiserSettings};
            break;
        }
        case SupportedAdvertisers::Admob:
            break;
        default:
            engine::Log::Warning("Orvane - Failed to Set up Mobile Ads - UnKnow type Advertiser");
            break;
    }
    selectedAdvertiser = advertiser.advertiserScript;
    if (ICustomAds* adapter = SelectedAdvertiser())
        adapter->InitializeAds(advertiser.advertiserSettings, isTestAds, enableDebugger,
                               enableConsentFlow);
    // Set even when no adapter was picked, so a later Initialize returns early in that case too.
    initialized = true;
}

// Callers must check for null: the handle is empty before an adapter is picked and again once that
// component has been deleted.
ICustomAds* Advertisements::SelectedAdvertiser() const {
    return selectedAdvertiser.Get();
}

void Advertisements::ContinueConsentFlow() {
    if (ICustomAds* adapter = SelectedAdvertiser())
        adapter->ContinueConsentFlow();
}

bool Advertisements::AdvertisingEnabled() const {
    return GetWorld().GetService<AdSwitches>().enableAds;
}

// A missing key counts as ads allowed, so a new player sees them; only a stored nonzero value,
// such as the 1 written by RemoveAds(true), turns them off.
bool Advertisements::CanShowAds() const {
    const engine::StoredSettings& settings = GetWorld().Settings();
    return !settings.HasKey(StoredKeys::REMOVE_ADS) || settings.GetInt(StoredKeys::REMOVE_ADS) == 0;
}

void Advertisements::RemoveAds(bool remove) {
    engine::StoredSettings& settings = GetWorld().Settings();
    settings.SetInt(StoredKeys::REMOVE_ADS, remove ? 1 : 0);
    // The player's choice is kept at once, not only at the next pause.
    settings.Save();
    // Only removal acts on the screen at once. RemoveAds(false) stores 0 and leaves hideBanners
    // alone, so a banner returns only with the next ShowBanner.
    if (remove)
        HideBanner();
}

void Advertisements::ShowInterstitial(const std::function<void()>& completion,
                                      const std::string& Placement, bool autoDisableLoading) {
    // With ads switched off or removed, the completion runs right away, so whatever the caller
    // does after the ad still happens.
    if (!AdvertisingEnabled() || !CanShowAds()) {
        if (completion)
            completion();
        return;
    }
    ICustomAds* adapter = SelectedAdvertiser();
    if (!adapter)
        return;
    engine::Log::Info("Interstitial loaded from " + adapter->ToString());
    const bool shown = adapter->ShowInterstitial(completion, Placement, autoDisableLoading);
    // Logged for failed attempts as well, with 0 in place of 1; the event after it counts shown
    // ads only.
    AnalyticsManager::LogEventShowInterstitial(shown ? 1 : 0, Placement);
    if (shown)
        AnalyticsManager::LogEventImpdauInterPassed();
}

bool Advertisements::IsInterstitialAvailable() {
    ICustomAds* adapter = SelectedAdvertiser();
    return CanShowAds() && adapter && adapter->IsInterstitialAvailable();
}

bool Advertisements::ShowRewardedVideo(const std::function<void(bool)>& completion,
                                       const std::string& Placement) {
    // With ads switched off, the completion gets true although no video plays, while the return
    // value is false. The result therefore tells whether a video was shown, not whether the
    // completion reported success. CanShowAds is not asked, so players who removed ads can still
    // watch rewarded videos.
    if (!AdvertisingEnabled()) {
        if (completion)
            completion(true);
        return false;
    }
    ICustomAds* adapter = SelectedAdvertiser();
    if (!adapter) {
        if (AdsNotAvailable* notice = AdsNotAvailable::Instance())
            notice->Show();
        return false;
    }
    engine::Log::Info("Rewarded video loaded from " + adapter->ToString());
    const bool shown = adapter->ShowRewardVideo(completion, Placement);
    AnalyticsManager::LogEventShowReward(shown ? 1 : 0, Placement);
    if (!shown)
        return false;
    AnalyticsManager::LogEventImpdauRewardPassed();
    return true;
}

bool Advertisements::IsRewardVideoAvailable() {
    ICustomAds* adapter = SelectedAdvertiser();
    return adapter && adapter->IsRewardVideoAvailable();
}

void Advertisements::ShowBanner(BannerPosition position, BannerType bannerType) {
    if (!AdvertisingEnabled() || !CanShowAds())
        return;
    // Cleared before the request because the adapter may report a failure from inside it; a value
    // left over from HideBanner would then stop the retry.
    hideBanners = false;
    LoadBanner(position, bannerType);
}

void Advertisements::HideBanner() {
    engine::Log::Info("Hide Banners");
    // Also ends retries: a failure reported later, or a retry already posted, sees this flag and
    // gives up.
    hideBanners = true;
    if (ICustomAds* adapter = SelectedAdvertiser())
        adapter->HideBanner();
    isBannerOnScreen = false;
}

void Advertisements::LoadBanner(BannerPosition position, BannerType type) {
    ICustomAds* adapter = SelectedAdvertiser();
    if (!adapter) {
        isBannerOnScreen = false;
        engine::Log::Error("No Banners Available");
        return;
    }
    engine::Log::Info("Banner loaded from " + adapter->ToString());
    // Marks the time spent inside ShowBanner, so BannerDisplayedResult can tell a result reported
    // during the call from one that comes later.
    askingForBanner = true;
    adapter->ShowBanner(position, type,
                        [self = engine::Ref<Advertisements>(*this)](
                            bool displayed, BannerPosition where, BannerType size) {
                            // The adapter may answer after this component has been deleted; the
                            // handle is then empty and the result is dropped.
                            if (self)
                                self->BannerDisplayedResult(displayed, where, size);
                        });
    askingForBanner = false;
}

void Advertisements::BannerDisplayedResult(bool succesfullyDisplayed, BannerPosition position,
                                           BannerType type) {
    if (succesfullyDisplayed) {
        isBannerOnScreen = true;
        engine::Log::Info("Banner is on screen");
        return;
    }
    // A retry goes through SelectedAdvertiser again, so it asks the same adapter with the same
    // position and type.
    engine::Log::Info("Banner failed to load -> trying another advertiser");
    if (hideBanners) {
        engine::Log::Info("Stop Loading Banners");
        return;
    }
    // An adapter that fails a banner from inside the request would otherwise retry in a loop
    // that never returns to the frame; its retry waits for the next frame instead.
    if (askingForBanner) {
        GetWorld().GetService<engine::Timers>().Post(
            [self = engine::Ref<Advertisements>(*this), position, type] {
                // Checked again here because HideBanner may have been called, or the component
                // deleted, since the retry was posted.
                if (self && !self->hideBanners)
                    self->LoadBanner(position, type);
            });
        return;
    }
    // Reached only when the failure came after ShowBanner had returned, so asking again at once
    // does not nest inside an earlier request.
    LoadBanner(position, type);
}

// The stored value is inverted: 0 or a missing key means consent can be shown, 1 means it cannot.
// CanShowConsent(false) stores 1, and this then returns false.
bool Advertisements::CanShowConsent() {
    return engine::World::Current().Settings().GetInt(ConsentDialog::CAN_SHOW_CONSENT, 0) == 0;
}

void Advertisements::CanShowConsent(bool value) {
    engine::StoredSettings& settings = engine::World::Current().Settings();
    settings.SetInt(ConsentDialog::CAN_SHOW_CONSENT, value ? 0 : 1);
    settings.Save();
}

}  // namespace Orvane::Ads
