/*
 * Gives app-open adapters their common text for log lines.
 */
#include "game/ads/BaseAppOpenAds.h"

#include "engine/Object.h"

namespace Orvane::Ads {

std::string BaseAppOpenAds::ToString() const {
    return AdapterText(*this);
}

}  // namespace Orvane::Ads
