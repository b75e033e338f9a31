/*
 * Joins the event service, the remote configuration and the settings that hold the install's id.
 * Initialize builds them in dependency order and starts a store check, whose continuation runs on
 * a worker thread, may start a fetch and finally sets isLoaded. The fetch's outcome comes back
 * through DispatchFinishedCalls, which therefore has to keep running for the manager to become
 * ready when remote configuration is enabled. Events then pass through Send, which tests both
 * conditions, and are flushed at the end of the frame.
 */
#include "game/analytics/FirebaseManager.h"

#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/analytics/FirebaseRemoteConfigManager.h"
#include "game/core/GameMessages.h"
#include "game/core/GameUtils.h"
#include "sdk/analytics/AnalyticsService.h"

namespace Orvane {
namespace {

// The install's id from the settings, made and kept on the first start.
std::string InstallId(engine::StoredSettings& settings) {
    std::string id = settings.GetString(FirebaseManager::kInstallIdKey);
    if (!id.empty())
        return id;
    id = sdk::AnalyticsService::NewId();
    settings.SetString(FirebaseManager::kInstallIdKey, id);
    // Saved straight away so that the next start finds this id instead of making another.
    settings.Save();
    return id;
}

std::vector<sdk::EventParameter> ToService(const std::vector<AnalyticsParameter>& param) {
    std::vector<sdk::EventParameter> converted;
    converted.reserve(param.size());
    for (const AnalyticsParameter& parameter : param)
        converted.push_back({parameter.name, parameter.value});
    return converted;
}

}  // namespace

FirebaseManager::FirebaseManager() = default;

FirebaseManager::~FirebaseManager() {
    // The store check may still be running on its thread and reach the configuration; the
    // service waits for it first.
    service_.reset();
    // The manager points into config_, so it goes first; its destructor also clears the static
    // pointer that GetConfigValue reads through.
    firebaseRemoteConfigManager.reset();
    config_.reset();
}

void FirebaseManager::Initialize() {
    engine::Log::Info("Initialize " + engine::TypeName<FirebaseManager>());
    // A repeated call stops here, keeping the running service and its open configuration.
    if (service_)
        return;
    engine::World& world = GetWorld();
    const std::filesystem::path dataFolder = world.PersistentDataPath();
    config_ = std::make_unique<sdk::ConfigService>(remoteConfigSource, dataFolder);
    // Must exist before the check below starts, because the check's continuation installs defaults
    // and fetches through it.
    if (!firebaseRemoteConfigManager)
        firebaseRemoteConfigManager = std::make_unique<FirebaseRemoteConfigManager>(*config_);
    sdk::AnalyticsService::Options options;
    options.dataFolder = dataFolder;
    options.installId = InstallId(world.Settings());
    options.collector = collector;
    service_ = std::make_unique<sdk::AnalyticsService>(std::move(options));
    service_->CheckDependencies(
        [this](sdk::DependencyStatus status) { OnDependenciesChecked(status); });
}

void FirebaseManager::OnDependenciesChecked(sdk::DependencyStatus status) {
    dependencyStatus = status;
    const std::string name(sdk::DependencyStatusName(status));
    // On failure isLoaded stays false, so gated and ungated events alike are dropped for as long
    // as it does.
    if (status != sdk::DependencyStatus::Available) {
        engine::Log::Error("Could not resolve all Firebase dependencies: " + name);
        return;
    }
    if (enableRemoteConfig) {
        FirebaseRemoteConfigManager::SetupDefaultConfigs();
        // The completion is reached through FetchComplete when the fetch succeeded. It sets the
        // flag before raising the message, so a listener that asks IsRemoteConfigReady gets true.
        // After a failed fetch the flag stays false and gated events go on being dropped.
        FetchData([this] {
            engine::Log::Info("Fetch Success");
            isRemoteConfigReady = true;
            GameUtils::RaiseMessage(GameMessages::FirebaseMessage{FirebaseAction::Initialized});
            config_->Activate();
        });
    }
    engine::Log::Info("Firebase dependencyStatus: " + name);
    // This runs on the check's worker thread: the main thread may take the service as ready the
    // moment this is set, so it comes after everything above, the log line included.
    isLoaded = true;
}

void FirebaseManager::FetchData(std::function<void()> completion) {
    firebaseRemoteConfigManager->FetchData(std::move(completion));
}

bool FirebaseManager::Send(const std::string& eventName,
                           const std::vector<AnalyticsParameter>& param) {
    if (!IsFirebaseReady())
        return false;
    service_->LogEvent(eventName, ToService(param));
    return true;
}

void FirebaseManager::LogAnalyticsEvent(const std::string& eventName,
                                        const std::vector<AnalyticsParameter>& param) {
    if (!Send(eventName, param))
        engine::Log::Info("LogAnalyticsEvent IsFirebaseReady() = false");
}

void FirebaseManager::LogEventUnGated(const std::string& eventName,
                                      const std::vector<AnalyticsParameter>& param) {
    // Skips the remote configuration half of the test in Send: with the store open and a fetch
    // still pending, Send returns false while this logs the event.
    if (isLoaded && service_)
        service_->LogEvent(eventName, ToService(param));
}

void FirebaseManager::LogAnalyticsEvent(const std::string& eventName) {
    Send(eventName, {});
}

void FirebaseManager::LogAnalyticsEvent(const std::string& eventName,
                                        const std::string& parameterName, double value) {
    // The value is held as a double, so a count of 3 is sent as 3.0 and not as an integer
    // parameter.
    Send(eventName, {{parameterName, value}});
}

void FirebaseManager::SetUserProperty(const std::string& propertyName,
                                      const std::string& property) {
    if (IsFirebaseReady())
        service_->SetUserProperty(propertyName, property);
}

sdk::ConfigValue FirebaseManager::GetConfigValue(const std::string& key) {
    // Before Initialize has made the manager this gives a default ConfigValue.
    return FirebaseRemoteConfigManager::GetValues(key);
}

void FirebaseManager::DispatchFinishedCalls() {
    // Frames may come before Initialize, when there is no configuration to poll.
    if (config_)
        config_->Poll();
}

void FirebaseManager::OnEndOfFrame() {
    if (service_)
        service_->Flush();
}

void FirebaseManager::OnAppPause(bool paused) {
    if (paused && service_)
        service_->Flush();
}

}  // namespace Orvane
