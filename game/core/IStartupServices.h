#pragma once

#include <functional>

namespace Orvane {

// What the start-up sequence asks of the services it brings up, in the order it asks. The
// services live in the folders above this one, so the loading scene hands the sequence an
// implementation that reaches each of them through its singleton (tests hand it stand-ins).
class IStartupServices {
public:
    virtual ~IStartupServices() = default;

    // Tracking consent: starts it; true once it reports `initialized`.
    virtual void InitializeTrackingConsent() = 0;
    virtual bool TrackingConsentInitialized() = 0;
    // Attribution: starts it; true once it reports `initialized`.
    virtual void InitializeAttribution() = 0;
    virtual bool AttributionInitialized() = 0;
    // Analytics: starts it; true once it takes events; true once it cannot take any this run
    // (its store check failed, or its remote configuration did not come).
    virtual void InitializeAnalytics() = 0;
    virtual bool IsFirebaseReady() = 0;
    virtual bool AnalyticsUnavailable() = 0;
    // App-open advertisements: starts the controller; true once it reports `initialized`;
    // whether an advertisement can be shown now; asks to show it, `closed` running once it has
    // gone (false when the controller declines, and `closed` is then not called).
    virtual void InitializeAppOpenAds() = 0;
    virtual bool AppOpenAdsInitialized() = 0;
    virtual bool IsAppOpenAdAvailable() = 0;
    virtual bool ShowAppOpenAd(std::function<void()> closed) = 0;
    // The ad facade: starts it; true once it reports `initialized`; asks for the smart banner
    // at the bottom of the screen.
    virtual void InitializeAds() = 0;
    virtual bool AdsInitialized() = 0;
    virtual void ShowBanner() = 0;
    // The offline notice: shows it, hides it (each does nothing when already so).
    virtual void ShowInternetNotice() = 0;
    virtual void HideInternetNotice() = 0;
};

}  // namespace Orvane
