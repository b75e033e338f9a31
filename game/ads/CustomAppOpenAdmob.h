#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "game/ads/BaseAppOpenAds.h"

namespace sdk {
class OpenAd;
class OpenAdNetwork;
struct AdError;
struct AdValue;
}  // namespace sdk

namespace Orvane::Ads {

// The app-open adapter: keeps one advertisement loaded, trying the three tiers in order, takes
// one loaded four hours ago or more for stale, shows it at the controller's request and when
// the player comes back to the game, and announces its dismissal on the message router. The
// game's time stands still while it is on the screen.
class CustomAppOpenAdmob : public BaseAppOpenAds {
public:
    using UtcClock = std::function<std::chrono::system_clock::time_point()>;

    void InitializeAds(const AppOpenAdvertiserSettings& settings, bool enableTestAd) override;
    bool IsAppOpenAdAvailable() override;
    void LoadAppOpenAd(std::function<void()> actionLoadDone) override;
    bool ShowAppOpenAd(std::function<void()> AppOpenAdClosed) override;

    // How long a loaded advertisement stays fresh.
    static constexpr double kFreshHours = 4.0;

    // The UTC clock the load time and the freshness are read from; tests set their own.
    UtcClock utcNow = [] { return std::chrono::system_clock::now(); };

protected:
    void OnDestroy() override;

private:
    sdk::OpenAdNetwork& Network() const;
    void NetworkInitialized();
    void AppStateChanged(bool foreground);
    void AdLoaded(const std::string& unitId, const std::shared_ptr<sdk::OpenAd>& loaded);
    void AdFailedToLoad(const std::string& unitId, const sdk::AdError& error);
    void AdPresented();
    void AdImpressionRecorded();
    void AdPaid(const sdk::AdValue& value);
    void AdDismissed();
    void AdFailedToPresent(const sdk::AdError& error);
    // The unit of the tier to load, or the test unit.
    std::string UnitToLoad() const;
    // Ends the ad's time on the screen: the game's time runs again as it was before.
    void LeaveScreen();

    std::shared_ptr<sdk::OpenAd> ad;                 // the loaded advertisement, or none
    std::chrono::system_clock::time_point loadTime;  // when it loaded, UTC
    std::function<void()> loadDone;                  // the completion of the load on its way
    bool loading = false;                            // a load is on its way
    float timeScaleBefore = 1.f;  // the game's time scale when the ad took the screen
};

}  // namespace Orvane::Ads
