/*
 * Runs app-open ads on top of the AdScreen service, which supplies the settings, the creatives,
 * the playback and the queue that delays events. Initialize must have finished before Load can
 * produce an ad; a loaded ad's Show comes back into the network, which queues one failure or
 * starts playback and queues the ad's events. Separately, a frame hook turns changes of the
 * world's pause state into AppStateChanged and passes them to the screen.
 */
#include "sdk/ads/OpenAdNetwork.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "sdk/ads/AdScreen.h"

namespace sdk {

OpenAd::OpenAd(OpenAdNetwork& network, std::string unitId, bool testMode)
    : network_(network), unitId_(std::move(unitId)), testMode_(testMode) {}

void OpenAd::Show() {
    network_.Show(*this);
}

OpenAdNetwork::OpenAdNetwork(engine::World& world)
    : world_(world), screen_(world.GetService<AdScreen>()) {
    // Read before the hook is added, so the first frame raises AppStateChanged only if the state
    // has changed since construction.
    appPaused_ = world.IsAppPaused();
    hook_ = world.AddFrameHook(engine::FramePhase::Begin, [this] { WatchAppState(); });
}

OpenAdNetwork::~OpenAdNetwork() {
    // The hook's lambda captures this, so it must not outlive the network.
    world_.RemoveFrameHook(hook_);
}

void OpenAdNetwork::Initialize() {
    if (starting_ || initialized_)
        return;
    starting_ = true;
    screen_.Queue(screen_.Settings().startSeconds, [this] {
        // Set before the event, so a listener that calls Load from InitializationCompleted is not
        // refused.
        initialized_ = true;
        engine::Log::Info("House app-open ads: started");
        InitializationCompleted.Raise();
    });
}

void OpenAdNetwork::Load(const std::string& unitId) {
    if (!initialized_) {
        screen_.Queue(0, [this, unitId] {
            AdFailedToLoad.Raise(unitId, AdError::Of(AdErrorCode::NotInitialized));
        });
        return;
    }
    // The outcome is settled at the call and only its delivery waits. A unit seen for the first
    // time starts with a count of 0.
    const LoadOutcome outcome =
        screen_.DecideLoad(screen_.Settings().OfAppOpenUnit(unitId), forcedLoadErrors_[unitId]);
    screen_.Queue(outcome.delaySeconds, [this, unitId, outcome] {
        if (outcome.error) {
            AdFailedToLoad.Raise(unitId, *outcome.error);
            return;
        }
        auto ad = std::make_shared<OpenAd>(*this, unitId, unitId == kTestUnitId);
        // Must be set before AdLoaded, because Show ignores an ad whose self_ is empty. It is weak
        // so that the ad does not keep itself alive.
        ad->self_ = ad;
        AdLoaded.Raise(unitId, ad);
    });
}

void OpenAdNetwork::Show(OpenAd& ad) {
    // The ad's own queued events hold it, so they reach their listeners even when the game
    // has let go of the ad in the meantime.
    std::shared_ptr<OpenAd> held = ad.self_.lock();
    if (!held)
        return;
    const auto fail = [this, held](AdErrorCode code) {
        screen_.Queue(0, [held, code] { held->FailedToPresent.Raise(AdError::Of(code)); });
    };
    // Checked first, so an ad shown twice gets NotReady even while it is still playing.
    // AlreadyShowing leaves shown_ false, and that ad can be tried again later.
    if (ad.shown_)
        return fail(AdErrorCode::NotReady);
    if (screen_.Showing())
        return fail(AdErrorCode::AlreadyShowing);
    // Set ahead of the forced error, so a forced failure uses the ad up too.
    ad.shown_ = true;
    const AdFormatSettings& served = screen_.Settings().OfAppOpenUnit(ad.unitId_);
    if (const std::optional<AdError> forced =
            AdScreen::ForcedShowError(served, forcedShowErrors_[ad.unitId_])) {
        screen_.Queue(0, [held, error = *forced] { held->FailedToPresent.Raise(error); });
        return;
    }
    ShowingAd showing;
    showing.format = AdFormat::AppOpen;
    showing.creative = screen_.NextCreative();
    showing.testMode = ad.testMode_;
    showing.lengthSeconds = served.lengthSeconds;
    showing.closableAfterSeconds = served.closableAfterSeconds;
    screen_.Play(
        showing, [this, held](bool) { screen_.Queue(0, [held] { held->Dismissed.Raise(); }); },
        nullptr);
    // The rate is per thousand impressions, so one impression earns ecpm / 1000, which is ecpm *
    // 1000 in millionths: 2.50 gives 2500 micros, or $0.0025.
    const AdValue value{"USD", served.ecpm ? std::llround(*served.ecpm * 1000.0) : 0};
    screen_.Queue(0, [held, value, paid = served.ecpm.has_value()] {
        held->Presented.Raise();
        held->ImpressionRecorded.Raise();
        if (paid)
            held->Paid.Raise(value);
    });
}

void OpenAdNetwork::WatchAppState() {
    const bool paused = world_.IsAppPaused();
    if (paused == appPaused_)
        return;
    appPaused_ = paused;
    screen_.SetPaused(paused);
    AppStateChanged.Raise(!paused);
}

}  // namespace sdk
