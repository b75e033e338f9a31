/*
 * Holds what ad-network adapters share: log lines for the outcome of interstitials and rewarded
 * videos, and the notice that no advertisement is available. The On... helpers only log; retries
 * and completions are left to the adapter that calls them.
 */
#include "game/ads/BaseAds.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/dialogs/AdsNotAvailable.h"

namespace Orvane::Ads {

std::string BaseAds::ToString() const {
    return AdapterText(*this);
}

void BaseAds::ShowMessage(const std::string& /*msg*/) {
    if (AdsNotAvailable* notice = AdsNotAvailable::Instance())
        notice->Show();
}

void BaseAds::OnInterstitialAvailable() {
    engine::Log::Info(GetName() + "OnInterstitialAvailable()");
}

void BaseAds::OnInterstitialFailedToShow(const std::string& err) {
    engine::Log::Info(GetName() + "LogEventInterstitialFailToShow() - " + err);
}

void BaseAds::OnRewardVideoAvailable() {
    engine::Log::Info(GetName() + "OnRewardVideoAvailable()");
}

void BaseAds::OnRewardVideoFailedToShow(const std::string& err) {
    engine::Log::Info(GetName() + "LogEventRewardVideoFailToShow() - " + err);
}

void BaseAds::OnRewardVideoCompleted() {
    engine::Log::Info(GetName() + "LogEventRewardAdComplete()");
}

// Zero lets the first interstitial pass the capping check at whatever game time it is asked for.
void BaseAds::OnFirstFrame() {
    interstitialReadyTime = 0.f;
}

}  // namespace Orvane::Ads
