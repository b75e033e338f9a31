#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/analytics/AnalyticsParameter.h"
#include "game/core/IService.h"
#include "game/core/OrvaneSingleton.h"
#include "sdk/analytics/DependencyStatus.h"
#include "sdk/config/ConfigService.h"

namespace sdk {
class AnalyticsService;
}

namespace Orvane {

class FirebaseRemoteConfigManager;

// The analytics service: starts the local analytics service and its remote configuration, and
// is the one place that hands events to it. Every event is dropped until the service is ready:
// its store opened (and, with remote configuration enabled, the first fetch succeeded). The
// events of a frame are written together at the frame's end.
class FirebaseManager : public Orvane::Singleton<FirebaseManager>, public IService {
public:
    // The settings key of the install's id, made on the first start and kept.
    static constexpr const char* kInstallIdKey = "analytics_install_id";

    FirebaseManager();
    ~FirebaseManager() override;

    // Logs its start, makes the remote-configuration manager and checks the store on a worker
    // thread, which then starts the service and the first fetch.
    void Initialize() override;
    // True once started and, when remote configuration is enabled, once it has arrived.
    bool IsFirebaseReady() const {
        return isLoaded && (!enableRemoteConfig || IsRemoteConfigReady());
    }
    // True once the remote configuration's first fetch succeeded.
    bool IsRemoteConfigReady() const { return isRemoteConfigReady; }
    // Hands an event to the service when ready; otherwise logs that it was dropped.
    void LogAnalyticsEvent(const std::string& eventName,
                           const std::vector<AnalyticsParameter>& param);
    // Hands a parameterless event to the service when ready; otherwise drops it silently.
    void LogAnalyticsEvent(const std::string& eventName);
    // Hands an event with one double to the service when ready; otherwise drops it silently.
    void LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName,
                           double value);
    // Hands an event straight to the service once its store is open, without waiting for the
    // remote configuration (revenue reports must not be lost to a slow fetch); dropped before.
    void LogEventUnGated(const std::string& eventName,
                         const std::vector<AnalyticsParameter>& param);
    // Sets a user property when ready.
    void SetUserProperty(const std::string& propertyName, const std::string& property);
    // The remote-configuration value of a key.
    static sdk::ConfigValue GetConfigValue(const std::string& key);
    // Runs the remote configuration's finished calls on this thread: every frame does, and so
    // may a start-up that waits for the service before the first frame.
    void DispatchFinishedCalls();

    // Fetch the remote configuration at start, and wait for it before taking events.
    bool enableRemoteConfig = false;
    // Where the remote configuration comes from: a file:// path or an http(s) address.
    std::string remoteConfigSource;
    // An http(s) address to send the stored events to; empty keeps them local.
    std::string collector;
    // The store opened and the service started.
    std::atomic<bool> isLoaded{false};
    // The outcome of the store check.
    std::atomic<sdk::DependencyStatus> dependencyStatus{sdk::DependencyStatus::Unavailable};
    // Made on the first Initialize.
    std::unique_ptr<FirebaseRemoteConfigManager> firebaseRemoteConfigManager;

    // Tests only: the service under this manager, once initialised.
    sdk::AnalyticsService* ServiceForTests() { return service_.get(); }

protected:
    // Runs the remote configuration's finished calls.
    void OnFrame() override { DispatchFinishedCalls(); }
    // Writes the frame's events.
    void OnEndOfFrame() override;
    // Writes what is buffered when the game goes to the background.
    void OnAppPause(bool paused) override;

private:
    // The store check's continuation, on the worker thread.
    void OnDependenciesChecked(sdk::DependencyStatus status);
    // Asks the remote-configuration manager to fetch.
    void FetchData(std::function<void()> completion);
    // Hands an event to the service when ready; false when it was dropped.
    bool Send(const std::string& eventName, const std::vector<AnalyticsParameter>& param);

    std::atomic<bool> isRemoteConfigReady{false};
    std::unique_ptr<sdk::ConfigService> config_;
    std::unique_ptr<sdk::AnalyticsService> service_;
};

}  // namespace Orvane
