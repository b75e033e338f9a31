/*
 * Keeps the screen the house ad networks share: one full-screen ad, one banner and a queue of
 * delayed callbacks. Play stores an ad with its callbacks, and it ends through EndShowing, either
 * from Close or from Pump once it has run its length. Pump runs from a frame hook, plays the ad on
 * and then raises the queued callbacks that fell due. DecideLoad and ForcedShowError hand their
 * result back to the caller, and Queue is the way to deliver it in a later frame.
 */
#include "sdk/ads/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Browser.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace sdk {
namespace {

// The tiny subtraction keeps floating-point noise from showing an extra second: 3.0000000001 gives
// 3, not 4, while 2.5 still gives 3.
int WholeSecondsUp(double seconds) {
    return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds - 1e-9));
}

}  // namespace

int ShowingAd::SecondsLeft() const {
    return WholeSecondsUp(lengthSeconds - elapsedSeconds);
}

int ShowingAd::SecondsUntilClosable() const {
    return WholeSecondsUp(closableAfterSeconds - elapsedSeconds);
}

AdScreen::AdScreen(engine::World& world) : world_(world) {
    AdSettingsLoad load = LoadAdSettings(world.PersistentDataPath());
    if (!load.error.empty())
        engine::Log::Warning(load.error + "; the house ads use their defaults");
    settings_ = std::move(load.settings);
    draws_.seed(settings_.seed);
    hook_ = world.AddFrameHook(engine::FramePhase::Begin, [this] { Pump(); });
}

AdScreen::~AdScreen() {
    // The hook captures this, so it must be gone before the object is.
    world_.RemoveFrameHook(hook_);
}

bool AdScreen::Close() {
    if (!showing_ || !showing_->Closable())
        return false;
    EndShowing(showing_->PlayedToEnd());
    return true;
}

bool AdScreen::Click() {
    return showing_ && OpenLink(showingClicked_);
}

bool AdScreen::ClickBanner() {
    return banner_ && OpenLink(bannerClicked_);
}

bool AdScreen::OpenLink(const std::function<void()>& clicked) {
    // Reported whether or not a browser opens: the player did tap the ad.
    if (clicked)
        clicked();
    world_.GetService<engine::Browser>().Open(settings_.link);
    return true;
}

bool AdScreen::Play(ShowingAd ad, std::function<void(bool)> ended, std::function<void()> clicked) {
    if (showing_)
        return false;
    ad.elapsedSeconds = 0;
    showing_ = ad;
    showingEnded_ = std::move(ended);
    showingClicked_ = std::move(clicked);
    return true;
}

void AdScreen::PlaceBanner(ShownBanner banner, std::function<void()> clicked) {
    banner_ = banner;
    bannerClicked_ = std::move(clicked);
}

void AdScreen::RemoveBanner() {
    banner_.reset();
    bannerClicked_ = nullptr;
}

void AdScreen::Queue(double delaySeconds, std::function<void()> deliver) {
    const engine::Time& time = world_.GetTime();
    // The frame number holds back even a delivery that is already due: queued with delay 0 in
    // frame 10, it waits out frame 10 and runs in frame 11.
    queue_.push_back(Delivery{time.RealTime() + std::max(0.0, delaySeconds), nextOrder_++,
                              time.FrameCount(), std::move(deliver)});
}

LoadOutcome AdScreen::DecideLoad(const AdFormatSettings& served, int& forcedSoFar) {
    LoadOutcome outcome{std::nullopt, served.latencySeconds};
    // Forced failures come first and use no draw. With a count of 2, the loads that find
    // forcedSoFar at 0 and 1 fail and the third goes on below; a count of 0 fails every load.
    if (served.loadError && (served.loadErrorCount == 0 || forcedSoFar < served.loadErrorCount)) {
        ++forcedSoFar;
        outcome.error = AdError::Of(*served.loadError);
        if (*served.loadError == AdErrorCode::Timeout)
            outcome.delaySeconds = settings_.loadTimeoutSeconds;
        return outcome;
    }
    if (served.latencySeconds > settings_.loadTimeoutSeconds) {
        outcome.error = AdError::Of(AdErrorCode::Timeout);
        outcome.delaySeconds = settings_.loadTimeoutSeconds;
        return outcome;
    }
    const double draw = std::uniform_real_distribution<double>(0.0, 100.0)(draws_);
    // The draw runs from 0 up to but not including 100, so 100 percent fills each time and 0
    // percent never does.
    if (draw >= served.fillPercent)
        outcome.error = AdError::Of(AdErrorCode::NoFill);
    return outcome;
}

std::optional<AdError> AdScreen::ForcedShowError(const AdFormatSettings& served, int& forcedSoFar) {
    if (!served.showError || (served.showErrorCount > 0 && forcedSoFar >= served.showErrorCount))
        return std::nullopt;
    ++forcedSoFar;
    return AdError::Of(*served.showError);
}

std::string AdScreen::NextAuctionId() {
    return "house-" + std::to_string(settings_.seed) + "-" + std::to_string(++nextAuction_);
}

void AdScreen::Pump() {
    const engine::Time& time = world_.GetTime();
    if (showing_ && !paused_) {
        showing_->elapsedSeconds += time.UnscaledDeltaTime();
        if (showing_->PlayedToEnd())
            EndShowing(true);
    }
    // What falls due now, in order; anything queued while these run waits for a later frame.
    const auto waits = [&](const Delivery& delivery) {
        return delivery.queuedInFrame >= time.FrameCount() || delivery.due > time.RealTime();
    };
    const auto split = std::stable_partition(queue_.begin(), queue_.end(), waits);
    if (split == queue_.end())
        return;
    // Due deliveries leave the queue before the first one runs, since a callback may call Queue,
    // and its push_back could reallocate the vector being walked.
    std::vector<Delivery> due(std::make_move_iterator(split),
                              std::make_move_iterator(queue_.end()));
    queue_.erase(split, queue_.end());
    std::sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Delivery& delivery : due)
        delivery.deliver();
}

void AdScreen::EndShowing(bool playedToEnd) {
    // The screen is free before the network hears of it, so it may show the next ad at once.
    std::function<void(bool)> ended = std::move(showingEnded_);
    showing_.reset();
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This has
    // to precede the call below, which may start a new ad and set these members again.
    showingEnded_ = nullptr;
    showingClicked_ = nullptr;
    if (ended)
        ended(playedToEnd);
}

}  // namespace sdk
