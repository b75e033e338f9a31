#include "game/ads/Advertisements.h"

namespace Orvane::Ads {

// With advertising switched off the placement and the loading flag have nobody to go to.
void Advertisements::ShowInterstitial(const std::function<void()>& completion,
                                      const std::string& /*Placement*/,
                                      bool /*autoDisableLoading*/) {
    if (completion)
        completion();
}

bool Advertisements::ShowRewardedVideo(const std::function<void(bool)>& completion,
                                       const std::string& /*Placement*/) {
    if (completion)
        completion(true);
    return false;
}

}  // namespace Orvane::Ads
