#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace sdk {

// How an asynchronous call of the configuration service ended.
enum class TaskStatus { Completed, Faulted, Canceled };
// The outcome of the last fetch.
enum class FetchStatus { Success, Failure, Pending };
// Why the last fetch failed: the document was refused, the service refused to ask again so
// soon, or the source could not be read.
enum class FetchFailureReason { None, Invalid, Throttled, Error };

// What the service knows of its fetches.
struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::int64_t fetchTimeMs = 0;     // the last successful fetch, wall clock; 0 for never
    std::int64_t throttledEndMs = 0;  // when the next fetch may ask the source again
};

// The service's settings.
struct ConfigSettings {
    // The least time between two requests to the source; one sooner fails as throttled.
    std::chrono::milliseconds minimumFetchInterval = std::chrono::hours(12);
    // The longest a request to the source may take.
    std::chrono::milliseconds fetchTimeout = std::chrono::seconds(30);
};

// A configuration value: a text that reads as a 64-bit integer too.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : text_(std::move(text)) {}
    // The value as a decimal integer; 0 when it is not one.
    std::int64_t LongValue() const;
    // The value as text.
    const std::string& StringValue() const { return text_; }

private:
    std::string text_;
};

// The local remote-configuration service: in-app defaults, fetches of a JSON object of
// values from a source (a file:// path or an http or https address) on a worker thread, and
// activation of the fetched values. The time of the last successful fetch is kept in a small
// file of the data folder, so the minimum interval between requests holds across starts.
//
// A document is refused (a failed fetch, reason Invalid) when it is larger than 64 KiB, is not
// a JSON object, or holds a value that is neither a text nor an integer, or not of its
// default's kind. Completions run on the thread that calls Poll (the game's).
//
// Every call is safe from any thread.
class ConfigService {
public:
    // A default: an integer or a text.
    using Default = std::variant<std::int64_t, std::string>;
    // The largest document read.
    static constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
    // The state file's name in the data folder.
    static constexpr const char* kStateFileName = "remote-config.json";

    // A service reading `source`; any address other than file://, http:// or https:// is
    // refused with one warning, and fetches then fail.
    ConfigService(std::string source, std::filesystem::path dataFolder);
    // Stops fetches in flight (cancelled; their completions never run).
    ~ConfigService();
    ConfigService(const ConfigService&) = delete;
    ConfigService& operator=(const ConfigService&) = delete;

    // True for file://, http:// and https:// addresses.
    static bool IsSupportedSource(std::string_view source);
    // Reads a document into values as text (integers in decimal); returns why it cannot be
    // taken, or empty when it can.
    static std::string ParseDocument(const std::string& document,
                                     const std::map<std::string, Default>& defaults,
                                     std::map<std::string, std::string>& values);

    // Replaces the defaults.
    void SetDefaults(std::map<std::string, Default> defaults);
    // The defaults.
    std::map<std::string, Default> Defaults() const;
    // The settings, and replacing them.
    ConfigSettings Settings() const;
    void SetSettings(const ConfigSettings& settings);
    // Fetches unless values younger than cacheExpiry were fetched in this run already.
    void FetchAsync(std::chrono::milliseconds cacheExpiry,
                    std::function<void(TaskStatus)> completion);
    // Fetches with the minimum interval as cache expiry, then activates.
    void FetchAndActivateAsync(std::function<void(TaskStatus)> completion);
    // Makes the fetched values the active ones; false when there were none new.
    bool Activate();
    // The last fetch's outcome.
    FetchInfo Info() const;
    // The active value of a key, else its default, else empty.
    ConfigValue GetValue(const std::string& key) const;
    // Runs the completions of calls that have finished; call once a frame.
    void Poll();

private:
    // Runs on the worker: reads and checks the document, then records the outcome.
    TaskStatus Fetch();
    // Reads the source; empty with `failure` set when it cannot.
    std::optional<std::string> ReadSource(std::string& failure, bool& tooLarge) const;
    void Finish(TaskStatus status, std::function<void(TaskStatus)> completion);
    void SaveFetchTime(std::int64_t ms) const;

    std::string source_;
    std::filesystem::path stateFile_;
    mutable std::mutex mutex_;
    std::map<std::string, Default> defaults_;
    ConfigSettings settings_;
    FetchInfo info_;
    std::optional<std::map<std::string, std::string>> fetched_;  // this run's, not yet active
    std::map<std::string, std::string> active_;
    std::int64_t fetchedInRunMs_ = 0;  // when fetched_ last came from the source
    int inFlight_ = 0;
    std::vector<std::function<void()>> finished_;
    std::vector<std::thread> workers_;
    std::atomic<bool> stop_{false};
};

}  // namespace sdk
