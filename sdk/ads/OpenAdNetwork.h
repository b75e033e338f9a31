#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "sdk/ads/AdError.h"

namespace engine {
class World;
}

namespace sdk {

class AdScreen;
class OpenAdNetwork;

// What an impression earned, as the app-open network reports it.
struct AdValue {
    std::string currencyCode;      // "USD"
    std::int64_t valueMicros = 0;  // millionths of the currency
};

// One loaded app-open ad. It can be shown once; its events tell how the show went, raised on
// the main thread in a later frame (see AdScreen). Presented, ImpressionRecorded and Paid come
// together when it takes the screen; Dismissed when the player closes it after its countdown
// or when it has played to its end; FailedToPresent instead of all of these.
class OpenAd {
public:
    OpenAd(OpenAdNetwork& network, std::string unitId, bool testMode);
    OpenAd(const OpenAd&) = delete;
    OpenAd& operator=(const OpenAd&) = delete;

    // The unit identifier it was loaded for.
    const std::string& UnitId() const { return unitId_; }
    // Puts it on the screen. A second show, or one while another full-screen ad plays, fails
    // to present (not_ready, already_showing).
    void Show();

    engine::Event<> Presented;
    engine::Event<> ImpressionRecorded;
    engine::Event<AdValue> Paid;
    engine::Event<> Dismissed;
    engine::Event<AdError> FailedToPresent;

private:
    friend class OpenAdNetwork;
    OpenAdNetwork& network_;
    std::string unitId_;
    bool testMode_ = false;
    bool shown_ = false;
    std::weak_ptr<OpenAd> self_;  // kept alive by its own queued events while it plays
};

// The house app-open network: full-screen house ads loaded by unit identifier, with the
// latency, fill and failures of ads.json (appOpen, and appOpen.units for single units). Every
// call returns at once; outcomes come later as events, raised on the main thread in a later
// frame, never from inside the call. It also tells its listeners when the game goes to the
// background and comes back.
//
// A world service: world.GetService<OpenAdNetwork>().
class OpenAdNetwork {
public:
    // The unit identifier that serves test ads (marked as such on the screen).
    static constexpr const char* kTestUnitId = "house-open-test";

    explicit OpenAdNetwork(engine::World& world);
    ~OpenAdNetwork();
    OpenAdNetwork(const OpenAdNetwork&) = delete;
    OpenAdNetwork& operator=(const OpenAdNetwork&) = delete;

    // Starts the network; InitializationCompleted follows after startSeconds. A second call
    // does nothing.
    void Initialize();
    // True once InitializationCompleted has been raised.
    bool IsInitialized() const { return initialized_; }
    // Loads an ad for a unit: AdLoaded with the ad, or AdFailedToLoad. Before the network has
    // started it fails with not_initialized.
    void Load(const std::string& unitId);

    engine::Event<> InitializationCompleted;
    // The unit identifier and the loaded ad.
    engine::Event<std::string, std::shared_ptr<OpenAd>> AdLoaded;
    // The unit identifier and why nothing loaded.
    engine::Event<std::string, AdError> AdFailedToLoad;
    // The game came to the foreground (true) or went to the background (false).
    engine::Event<bool> AppStateChanged;

private:
    friend class OpenAd;
    // Follows the game's pause in the frame step.
    void WatchAppState();
    void Show(OpenAd& ad);

    engine::World& world_;
    AdScreen& screen_;
    int hook_ = 0;
    bool starting_ = false;
    bool initialized_ = false;
    bool appPaused_ = false;
    // Forced failures made so far, per unit, so loadErrorCount counts loads of that unit.
    std::map<std::string, int> forcedLoadErrors_;
    std::map<std::string, int> forcedShowErrors_;
};

}  // namespace sdk
