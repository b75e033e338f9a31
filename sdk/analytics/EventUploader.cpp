/*
 * Sends unsent events from the database file to the collector, on a thread with its own
 * connection. Run calls SendBatch in a loop: after a batch goes out it looks for the next at once,
 * with nothing to send it waits for Wake or the poll, and after a failure it waits out a growing
 * delay. Progress is kept in the sent column, so a new uploader carries on where the last one
 * stopped.
 */
#include "sdk/analytics/EventUploader.h"

#include <algorithm>

#include "engine/Log.h"
#include "sdk/analytics/StoredEvent.h"
#include "sdk/net/Http.h"
#include "sdk/store/Database.h"

namespace sdk {

EventUploader::EventUploader(const std::filesystem::path& databaseFile, std::string collector,
                             Timing timing)
    : collector_(std::move(collector)), timing_(timing) {
    // The path is copied into the lambda, since the caller's reference may be gone while the
    // thread still runs.
    thread_ = std::thread([this, databaseFile] { Run(databaseFile); });
}

EventUploader::~EventUploader() {
    {
        // The lock is needed although stop_ is atomic: without it the notification could fall
        // between Wait's check and its sleep and be missed.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void EventUploader::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void EventUploader::Run(std::filesystem::path databaseFile) {
    Database::Opened opened = Database::Open(databaseFile, Database::Access::ReadWrite);
    if (!opened.db) {
        engine::Log::WarningF("Analytics uploads are off: {}", opened.error);
        return;
    }
    auto retry = timing_.firstRetry;
    bool warned = false;
    while (!stop_) {
        bool sentAny = false;
        if (SendBatch(*opened.db, sentAny)) {
            retry = timing_.firstRetry;
            warned = false;
            if (!sentAny && !Wait(timing_.idlePoll, true))
                break;
            continue;
        }
        if (stop_)
            break;
        // One line per run of failures, not one per try.
        if (!warned)
            engine::Log::WarningF("Analytics upload failed; retrying in {} ms and then less often",
                                  retry.count());
        warned = true;
        // Wake does not shorten this wait, so a busy game does not make a failing collector be
        // asked more often.
        if (!Wait(retry, false))
            break;
        // With the default timing the waits are 1, 2, 4 and so on up to 256 seconds, then 300 each
        // time.
        retry = std::min(retry * 2, timing_.longestRetry);
    }
    opened.db->Checkpoint();
}

bool EventUploader::SendBatch(Database& db, bool& sentAny) {
    Statement select = db.Prepare(
        "SELECT id, time_ms, install_id, session_id, name, params FROM events WHERE sent = 0 "
        "ORDER BY id LIMIT ?");
    select.Bind(1, std::int64_t{kBatchSize});
    std::string body;
    std::int64_t first = 0;
    std::int64_t last = 0;
    Statement::Step step;
    while ((step = select.Next()) == Statement::Step::Row) {
        StoredEvent event;
        event.id = select.Int(0);
        event.timeMs = select.Int(1);
        event.installId = select.Text(2);
        event.sessionId = select.Text(3);
        event.name = select.Text(4);
        ParseParametersJson(select.Text(5), event.parameters);
        if (body.empty())
            first = event.id;
        last = event.id;
        body += EventJsonLine(event);
        body += '\n';
    }
    if (step == Statement::Step::Error)
        return false;
    // Nothing to send counts as success with sentAny still false, which Run takes as its sign to
    // idle.
    if (body.empty())
        return true;
    const HttpResult answer =
        Http::Post(collector_, body, "application/x-ndjson", timing_.requestTimeout, stop_);
    if (!answer.Ok())
        return false;
    // Ids rise, so events stored during the request lie above `last` and stay unmarked.
    Statement mark = db.Prepare("UPDATE events SET sent = 1 WHERE id BETWEEN ? AND ? AND sent = 0");
    mark.Bind(1, first).Bind(2, last);
    // The collector already has the batch here; if marking fails, it stays unsent and is posted
    // again.
    if (mark.Next() != Statement::Step::Done)
        return false;
    sentAny = true;
    return true;
}

bool EventUploader::Wait(std::chrono::milliseconds duration, bool wakeEarly) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, duration, [&] { return stop_ || (wakeEarly && woken_); });
    // No event is missed by clearing this, even after a retry wait that ignored it, because Run
    // queries the database again before its next wait.
    woken_ = false;
    return !stop_;
}

}  // namespace sdk
