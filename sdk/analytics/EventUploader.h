#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace sdk {

class Database;

// Sends the stored events that no collector has taken yet, on a thread of its own: batches of
// JSON lines in POST requests to the collector's http or https address. A batch is marked sent
// only after a 2xx answer; any other outcome keeps it and retries after a wait that doubles up
// to five minutes. A process killed mid-request leaves the batch unsent, so it goes again (the
// collector tells repeats by the events' install id and id).
class EventUploader {
public:
    // Waits between tries, and the longest request.
    struct Timing {
        std::chrono::milliseconds firstRetry{1000};
        std::chrono::milliseconds longestRetry{300'000};
        std::chrono::milliseconds idlePoll{5000};
        std::chrono::milliseconds requestTimeout{15'000};
    };
    // Events in one request at most.
    static constexpr int kBatchSize = 200;

    // Starts sending the database file's unsent events to the collector.
    EventUploader(const std::filesystem::path& databaseFile, std::string collector, Timing timing);
    // Stops at once, a request in flight included; what it carried stays unsent.
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    // New events were stored: look now rather than at the next poll.
    void Wake();

private:
    void Run(std::filesystem::path databaseFile);
    // Sends one batch; false when it failed (nothing was marked then), or when none was sent.
    bool SendBatch(Database& db, bool& sentAny);
    // Waits, ending early on Wake or stop; false once stopping.
    bool Wait(std::chrono::milliseconds duration, bool wakeEarly);

    std::string collector_;
    Timing timing_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    std::thread thread_;
};

}  // namespace sdk
