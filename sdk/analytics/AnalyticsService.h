#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "sdk/analytics/DependencyStatus.h"
#include "sdk/analytics/EventUploader.h"
#include "sdk/analytics/StoredEvent.h"

namespace sdk {

class Database;

// The local analytics service: keeps events with their typed parameters and the user's
// properties in the data folder's database, each with its time, the install's id and the
// session's id (new for every service), and sends them on to a collector when one is set.
// Events logged during a frame are written together by Flush, in one transaction.
//
// CheckDependencies runs on a worker thread; everything else belongs to one thread (the
// game's), and events are taken only once the check has succeeded.
class AnalyticsService {
public:
    // Where the service keeps its data and whom it tells.
    struct Options {
        std::filesystem::path dataFolder;
        std::string installId;
        // An http or https address to send events to; empty keeps them local.
        std::string collector;
        EventUploader::Timing uploadTiming;
    };

    explicit AnalyticsService(Options options);
    // Waits for a running check, writes what is buffered and stops the uploads.
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Opens the event store on a worker thread, then calls `done` there with the outcome.
    void CheckDependencies(std::function<void(DependencyStatus)> done);
    // Buffers an event for the next Flush; dropped unless the check succeeded.
    void LogEvent(std::string name, std::vector<EventParameter> parameters);
    // Buffers a user property for the next Flush; dropped unless the check succeeded.
    void SetUserProperty(std::string name, std::string value);
    // Writes everything buffered in one transaction. On a full disk, or any other failure to
    // write, the batch is dropped with one warning (until a write succeeds again).
    void Flush();

    // This service's session.
    const std::string& SessionId() const { return sessionId_; }
    // A fresh random id of 32 hex digits.
    static std::string NewId();

    // Tests only: caps the database at this many pages, as a full disk would.
    void LimitStoreForTests(int pages);

private:
    DependencyStatus Check();
    bool WriteBatch();

    Options options_;
    std::string sessionId_;
    std::unique_ptr<Database> db_;  // written by the check before `started_` is set
    std::unique_ptr<EventUploader> uploader_;
    std::atomic<bool> started_{false};
    std::thread check_;
    struct PendingEvent {
        std::int64_t timeMs;
        std::string name;
        std::string parameters;  // as the database's JSON text
    };
    std::vector<PendingEvent> events_;
    std::vector<std::pair<std::string, std::string>> properties_;
    bool writeFailureReported_ = false;
};

}  // namespace sdk
