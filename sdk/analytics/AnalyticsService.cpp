/*
 * Buffers events and user properties in memory and writes them to the data folder's database.
 * CheckDependencies opens the database on a worker thread, records the session and sets started_;
 * until then LogEvent, SetUserProperty and Flush do nothing. Flush writes both buffers in one
 * transaction and then wakes the uploader, which reads the events back from the file through a
 * connection of its own.
 */
#include "sdk/analytics/AnalyticsService.h"

#include <fmt/format.h>

#include <random>

#include "engine/Log.h"
#include "sdk/net/Http.h"
#include "sdk/store/Database.h"
#include "sdk/store/TimeText.h"

namespace sdk {

AnalyticsService::AnalyticsService(Options options)
    : options_(std::move(options)), sessionId_(NewId()) {
    if (!options_.collector.empty() && !Http::IsHttpAddress(options_.collector)) {
        // The address may carry a token, so it is not repeated here.
        engine::Log::Warning(
            "Analytics uploads are off: the collector address must start with http:// or "
            "https://");
        // An empty collector makes Check skip the uploader, so events are still stored, only
        // locally.
        options_.collector.clear();
    }
}

AnalyticsService::~AnalyticsService() {
    // The check thread fills db_ and uploader_, so it has to end before they are used here. The
    // last Flush comes next, and the uploader's thread is stopped before the final checkpoint.
    if (check_.joinable())
        check_.join();
    Flush();
    uploader_.reset();
    if (db_)
        db_->Checkpoint();
}

void AnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> done) {
    // Assigning to a std::thread that is still joinable ends the program, so a second call blocks
    // until the earlier check is done.
    if (check_.joinable())
        check_.join();
    check_ = std::thread([this, done = std::move(done)] {
        const DependencyStatus status = Check();
        // Set only after Check has filled db_ and uploader_: a thread that reads true from this
        // atomic also sees those writes.
        started_ = status == DependencyStatus::Available;
        done(status);
    });
}

DependencyStatus AnalyticsService::Check() {
    Database::Opened opened =
        Database::Open(options_.dataFolder / Database::kFileName, Database::Access::ReadWrite);
    if (!opened.db) {
        engine::Log::WarningF("Analytics events are dropped: {}", opened.error);
        return opened.failure == Database::Failure::NotWritable
                   ? DependencyStatus::FolderNotWritable
                   : DependencyStatus::StoreUnavailable;
    }
    db_ = std::move(opened.db);
    // This insert also tests that the file takes writes: a database that opens but refuses the row
    // is reported as FolderNotWritable.
    Statement session = db_->Prepare(
        "INSERT OR IGNORE INTO sessions(session_id, install_id, started_ms) VALUES(?, ?, ?)");
    session.Bind(1, sessionId_).Bind(2, options_.installId).Bind(3, NowMs());
    if (session.Next() != Statement::Step::Done) {
        engine::Log::WarningF("Analytics events are dropped: {}: {}",
                              (options_.dataFolder / Database::kFileName).string(),
                              db_->LastError());
        db_.reset();
        return DependencyStatus::FolderNotWritable;
    }
    db_->Checkpoint();
    if (!options_.collector.empty())
        uploader_ = std::make_unique<EventUploader>(options_.dataFolder / Database::kFileName,
                                                    options_.collector, options_.uploadTiming);
    return DependencyStatus::Available;
}

void AnalyticsService::LogEvent(std::string name, std::vector<EventParameter> parameters) {
    // The time is taken here and not in Flush, so an event keeps the moment it was logged even
    // when its batch has to wait for a busy file.
    if (started_)
        events_.push_back({NowMs(), std::move(name), ParametersJson(parameters)});
}

void AnalyticsService::SetUserProperty(std::string name, std::string value) {
    if (started_)
        properties_.emplace_back(std::move(name), std::move(value));
}

void AnalyticsService::Flush() {
    if (!started_ || (events_.empty() && properties_.empty()))
        return;
    const bool written = WriteBatch();
    if (!written) {
        // Both are read before the rollback, since a further statement on the same connection can
        // replace the last error.
        const bool busy = db_->LastWasBusy();
        const std::string reason = db_->LastError();
        db_->Exec("ROLLBACK");
        // Another connection held the file a moment: the batch waits for the next frame.
        if (busy)
            return;
        if (!writeFailureReported_)
            engine::Log::WarningF("Analytics events dropped: {} cannot be written ({})",
                                  (options_.dataFolder / Database::kFileName).string(), reason);
    }
    // A success and a failure other than busy both get here and empty the buffers, so a full disk
    // does not make them grow frame after frame.
    writeFailureReported_ = !written;
    events_.clear();
    properties_.clear();
    if (written && uploader_)
        uploader_->Wake();
}

bool AnalyticsService::WriteBatch() {
    // IMMEDIATE takes the write lock at the start, so a file held by another writer shows up here,
    // before any row is inserted. A false return further down leaves the transaction open, and
    // Flush rolls it back.
    if (!db_->Exec("BEGIN IMMEDIATE"))
        return false;
    Statement insert = db_->Prepare(
        "INSERT INTO events(time_ms, install_id, session_id, name, params) VALUES(?, ?, ?, ?, ?)");
    for (const PendingEvent& event : events_) {
        insert.Bind(1, event.timeMs)
            .Bind(2, options_.installId)
            .Bind(3, sessionId_)
            .Bind(4, event.name)
            .Bind(5, event.parameters);
        if (insert.Next() != Statement::Step::Done)
            return false;
        // A finished statement has to be reset before it can be bound and run for the next event.
        insert.Reset();
    }
    Statement property = db_->Prepare(
        "INSERT OR REPLACE INTO user_properties(name, value, time_ms) VALUES(?, ?, ?)");
    for (const auto& [name, value] : properties_) {
        // Properties are buffered without a time, so theirs is the time of writing, unlike that of
        // events.
        property.Bind(1, name).Bind(2, value).Bind(3, NowMs());
        if (property.Next() != Statement::Step::Done)
            return false;
        property.Reset();
    }
    return db_->Exec("COMMIT");
}

std::string AnalyticsService::NewId() {
    std::random_device device;
    std::uniform_int_distribution<std::uint64_t> bits;
    // Two draws from the device fill the upper and lower half of the 64-bit seed. Each number is
    // padded to 16 digits, so small values keep the length: 10 becomes 000000000000000a.
    std::mt19937_64 mix((std::uint64_t{device()} << 32) ^ device());
    return fmt::format("{:016x}{:016x}", bits(mix), bits(mix));
}

void AnalyticsService::LimitStoreForTests(int pages) {
    if (db_)
        db_->LimitPagesForTests(pages);
}

}  // namespace sdk
