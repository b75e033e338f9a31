#pragma once

#include "game/dialogs/Notice.h"

namespace Orvane {

// The loading overlay shown while an interstitial advertisement opens. A persistent singleton
// that makes its overlay on first use.
class LoadingAdsCanvas : public Notice<LoadingAdsCanvas> {
public:
    static constexpr const char* RESOURCE_PATH = "UI/LoadingAdsCanvas";

    // Shows the overlay.
    void ShowLoading();
    // Hides the overlay.
    void HideLoading();
};

}  // namespace Orvane
