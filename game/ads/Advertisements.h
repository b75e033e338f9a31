#pragma once

#include <functional>
#include <string>

#include "game/core/OrvaneSingleton.h"

namespace Orvane::Ads {

// The one door through which the game asks for advertisements. Advertising is switched off at
// start-up for now, so every request takes that path: a rewarded video grants its reward at once
// and an interstitial completes at once. The ad network behind it comes with the advertising
// work; callers already rely on these answers.
class Advertisements : public Orvane::Singleton<Advertisements> {
public:
    // Asks for a full-screen interstitial; the completion (when given) runs once it has closed,
    // or at once when none is shown.
    void ShowInterstitial(const std::function<void()>& completion, const std::string& Placement,
                          bool autoDisableLoading);
    // Asks for a rewarded video; the completion (when given) runs, with true, once the reward is
    // earned. True when a video is being shown.
    bool ShowRewardedVideo(const std::function<void(bool)>& completion,
                           const std::string& Placement);
};

}  // namespace Orvane::Ads
