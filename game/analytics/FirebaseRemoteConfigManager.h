#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/config/ConfigService.h"

namespace Orvane {

// The remote tuning values: installs the in-app defaults, fetches the source's values once at
// start, tells the analytics service when that worked, and copies the activated values into
// the static fields the rest of the game reads. Until then the fields keep their initial
// values (no capping, interstitials from level 2, no rating levels).
class FirebaseRemoteConfigManager {
public:
    // A manager over the configuration service; the fields start from their initial values.
    explicit FirebaseRemoteConfigManager(sdk::ConfigService& service);
    ~FirebaseRemoteConfigManager();
    FirebaseRemoteConfigManager(const FirebaseRemoteConfigManager&) = delete;
    FirebaseRemoteConfigManager& operator=(const FirebaseRemoteConfigManager&) = delete;

    // Installs the defaults: capping 0, start level 2, rating levels 5 to 65 in fives.
    static void SetupDefaultConfigs();
    // Remembers the success completion and fetches, always asking the source.
    void FetchData(std::function<void()> fetchSuccessCallback);
    // The service's current value for a key.
    static sdk::ConfigValue GetValues(const std::string& key);
    // True once the fetch has had its outcome, whatever it was.
    bool HasFetchOutcome() const { return hasFetchOutcome; }
    // Splits "5,10,15" into its levels; a piece that is not a decimal integer ends the list.
    static std::vector<int> ParseLevels(const std::string& text);

    // Seconds after an interstitial closes before the next may show.
    inline static int interstitialCappingTime = 0;
    // The first level with interstitials.
    inline static int interstitialStartLevel = 2;
    // The levels that offer the rating pop-up.
    inline static std::vector<int> levelRateGamePopUp;

private:
    // Handles the fetch's outcome on the game thread.
    void FetchComplete(sdk::TaskStatus task);
    // Copies the activated values into the static fields.
    static void SetupRemoteConfigs(sdk::TaskStatus task);

    // The service the static operations reach; one manager lives per run.
    inline static sdk::ConfigService* service = nullptr;
    std::function<void()> mFetchSuccessCallback;
    bool hasFetchOutcome = false;
};

}  // namespace Orvane
