/*
 * Runs the start-up as one coroutine: it brings up the enabled services one after another, waits
 * for each, loads the game scene in the meantime and finally lets it take over. OnFirstFrame
 * starts StartUpRoutine, which sets up the frame rate, ad switches, internet watch and progress
 * bar before the first service. The bar's tween and the routine meet in barFinished_, which is
 * waited for when no app-open advertisement is ready. The paths end in RequestBannerAndActivate,
 * called directly or once an advertisement has closed, and activated_ lets only its first call
 * act.
 */
#include "game/core/SdkAutoInitializer.h"

#include <fmt/format.h>

#include <cstdint>

#include "engine/Log.h"
#include "engine/Network.h"
#include "engine/Slider.h"
#include "engine/Timers.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/core/AdSwitches.h"

namespace Orvane {

void SdkAutoInitializer::OnFirstFrame() {
    // Without services nothing starts at all, which is why the routine and its helpers can use the
    // pointer unchecked.
    if (services)
        StartRoutine(StartUpRoutine());
}

bool SdkAutoInitializer::InternetAvailable() const {
    return GetWorld().GetService<engine::Network>().InternetAvailable();
}

void SdkAutoInitializer::CheckInternet() {
    const engine::Observable<std::int64_t> ticks =
        GetWorld().GetService<engine::Timers>().Interval(1.f);
    // Each subscriber gets its own subscription to ticks, dropped again in OnClose. The two
    // watchers below therefore query the network separately on each tick.
    internetObservable = engine::Observable<bool>([this, ticks](const auto& sink) {
        const engine::Subscription each =
            ticks.Subscribe([this, sink](std::int64_t) { sink->Next(InternetAvailable()); },
                            [sink] { sink->Complete(); });
        sink->OnClose([each] { each.Dispose(); });
    });
    // Two watchers, one for each state; the notice acts only on a change.
    const engine::Ref<engine::Object> self(this);
    internetWatch_.Add(internetObservable.Where([](bool online) { return !online; })
                           .Subscribe([this](bool) {
                               if (services)
                                   services->ShowInternetNotice();
                           })
                           .AddTo(self));
    internetWatch_.Add(internetObservable.Where([](bool online) { return online; })
                           .Subscribe([this](bool) {
                               if (services)
                                   services->HideInternetNotice();
                           })
                           .AddTo(self));
}

engine::Routine SdkAutoInitializer::StartUpRoutine() {
    engine::World& world = GetWorld();
    engine::Time& time = world.GetTime();
    time.SetSleepSetting(engine::ScreenSleep::Never);
    time.SetTargetFrameRate(60);
    engine::Log::SetEnabled(enableDebugLog);
    // The advertising asks these on every request, for the whole run.
    auto& switches = world.GetService<AdSwitches>();
    switches.enableAds = enableAds;
    switches.enableAppOpenAd = enableAppOpenAd;
    // Started ahead of the first wait, so the offline notice can already appear while the service
    // steps are pending.
    CheckInternet();

    if (!progressBar)
        progressBar = world.FindObjectOfType<engine::Slider>();
    // Must be cleared before the tween starts, because its completion sets the flag that the end
    // of this routine waits for.
    barFinished_ = false;
    AnimateBar();

    engine::Log::Info("=== Step ATT ===");
    if (enableAppTrackingTransparency) {
        services->InitializeTrackingConsent();
        // This wait has no time limit, and neither have those for attribution, app-open
        // advertisements and ads; only the analytics step gives up after a while.
        co_await engine::WaitUntil([this] { return services->TrackingConsentInitialized(); });
    }

    engine::Log::Info("=== Step AppsFlyers ===");
    services->InitializeAttribution();
    co_await engine::WaitUntil([this] { return services->AttributionInitialized(); });

    engine::Log::Info("=== Step LoadSceneAsync ===");
    // Begun before the remaining service steps so that loading overlaps their waits. Activation is
    // held back, otherwise the new scene could take over before those steps are done.
    load_ = world.LoadSceneAsync(kGameScene);
    if (load_)
        load_->SetAllowActivation(false);

    engine::Log::Info("=== Step Firebase ===");
    if (enableFirebase) {
        services->InitializeAnalytics();
        co_await WaitForAnalytics();
    }

    engine::Log::Info("=== Step AOA ===");
    if (enableAppOpenAd) {
        services->InitializeAppOpenAds();
        co_await engine::WaitUntil([this] { return services->AppOpenAdsInitialized(); });
    }

    engine::Log::Info("=== Step Ads ===");
    if (enableAds) {
        services->InitializeAds();
        co_await engine::WaitUntil([this] { return services->AdsInitialized(); });
    }
    engine::Log::Info("=== Step LoadSceneAsync Done ===");

    co_await engine::WaitUntil([this] {
        // With activation held back, reaching kHeldProgress counts as loaded, since IsDone may not
        // come until the hold is lifted. A null load passes at once.
        return !load_ || load_->IsDone() || load_->Progress() >= engine::SceneLoad::kHeldProgress;
    });
    engine::Log::Info("=== Step Show AOA ===");
    co_await engine::WaitSeconds(1.f);

    // An advertisement ready now is shown at once; the bar jumps to full when it closes.
    if (services->IsAppOpenAdAvailable()) {
        ShowAppOpenAd([this] {
            _tween.Kill(true);
            RequestBannerAndActivate();
        });
        // The routine ends here, so the closed callback alone carries the start-up on to
        // activation.
        co_return;
    }
    // Waiting for the bar gives a second chance to an advertisement that was not ready at the
    // check above.
    co_await engine::WaitUntil([this] { return barFinished_; });
    if (services->IsAppOpenAdAvailable()) {
        ShowAppOpenAd([this] { RequestBannerAndActivate(); });
        co_return;
    }
    RequestBannerAndActivate();
}

void SdkAutoInitializer::AnimateBar() {
    // Stops an earlier tween first, so that two never drive the same bar.
    _tween.Kill();
    _tween = GetWorld()
                 .GetService<engine::Tweens>()
                 .FloatTo([] { return 0.f; },
                          [this](float value) {
                              if (progressBar)
                                  progressBar->SetValue(value);
                          },
                          1.f, timeLoading)
                 .SetUpdateInRealTime()
                 .SetTarget(engine::Ref<engine::Object>(this))
                 .OnComplete([this] {
                     // Set even when there is no progress bar, because StartUpRoutine waits for
                     // this flag and not for the slider.
                     barFinished_ = true;
                     if (progressBar)
                         progressBar->SetValue(1.f);
                 });
}

engine::Routine SdkAutoInitializer::WaitForAnalytics() {
    const engine::Time& time = GetWorld().GetTime();
    // The deadline is in real time: starting at 4 s with a wait of 10 s, it gives up at 14 s.
    const double giveUp = time.RealTime() + analyticsWaitSeconds;
    co_await engine::WaitUntil([this, &time, giveUp] {
        return services->IsFirebaseReady() || services->AnalyticsUnavailable() ||
               time.RealTime() >= giveUp;
    });
    // The wait ends for any of three reasons, so the state is asked again to choose the message.
    // Being ready wins even at the deadline, and in each case the start-up goes on.
    if (services->IsFirebaseReady())
        co_return;
    if (services->AnalyticsUnavailable())
        engine::Log::Warning(
            "Firebase cannot be ready in this run: going on without analytics, whose events are "
            "dropped");
    else
        engine::Log::Warning(fmt::format(
            "Firebase is not ready after {} s: going on without analytics, whose events are "
            "dropped",
            analyticsWaitSeconds));
}

void SdkAutoInitializer::ShowAppOpenAd(std::function<void()> closed) {
    // Guarded: the advertisement may close after this object is gone (the game quitting).
    auto guarded = [self = engine::Ref<SdkAutoInitializer>(this), closed] {
        if (self)
            closed();
    };
    // A declined request never calls the callback, so it is run here; otherwise the game scene
    // would stay held back.
    if (!services->ShowAppOpenAd(guarded))
        guarded();
}

void SdkAutoInitializer::RequestBannerAndActivate() {
    // Makes a repeated call harmless: the banner is requested and the scene released at most once.
    if (activated_)
        return;
    activated_ = true;
    services->ShowBanner();
    // Lifts the hold that StartUpRoutine placed on the load; without a load there is nothing to
    // release.
    if (load_)
        load_->SetAllowActivation(true);
}

}  // namespace Orvane
