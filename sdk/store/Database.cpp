#include "sdk/store/Database.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"

namespace sdk {
namespace {

// Every table the local services keep. Parameters are a JSON array of one-entry objects in
// the event's own order, each naming its kind: [{"Level": {"int": 3}}, ...].
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS events(
    id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL, install_id TEXT NOT NULL,
    session_id TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL,
    sent INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS events_unsent ON events(id) WHERE sent = 0;
CREATE TABLE IF NOT EXISTS sessions(
    session_id TEXT PRIMARY KEY, install_id TEXT NOT NULL, started_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS user_properties(
    name TEXT PRIMARY KEY, value TEXT NOT NULL, time_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS attribution_events(
    id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL, name TEXT NOT NULL,
    event_values TEXT NOT NULL);
)";

// A milder wait than a frame: a reader or the uploader holds the write lock for a moment only.
constexpr int kBusyTimeoutMs = 100;

bool IsBrokenFile(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

bool IsWriteRefused(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM ||
           primary == SQLITE_IOERR || primary == SQLITE_FULL;
}

// The first row of quick_check is "ok" for a sound file.
bool PassesQuickCheck(sqlite3* db) {
    Statement check(db, "PRAGMA quick_check(1)");
    return check.Valid() && check.Next() == Statement::Step::Row && check.Text(0) == "ok";
}

void SetAsideWithItsLog(const std::filesystem::path& file) {
    const std::optional<std::filesystem::path> moved = engine::Files::SetAside(file);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        const std::filesystem::path companion = file.string() + suffix;
        // The log belongs to the broken file; kept beside it, it would be replayed into the
        // new one.
        if (moved && std::filesystem::exists(companion, ignored))
            std::filesystem::rename(companion, moved->string() + suffix, ignored);
    }
    if (moved)
        engine::Log::WarningF(
            "Analytics database {} is unreadable: set aside as {}, starting a new one",
            file.string(), moved->string());
    else
        engine::Log::WarningF("Analytics database {} is unreadable and cannot be set aside",
                              file.string());
}

// The file as a read-only, immutable URI; URI-special characters are escaped.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f)
            uri += fmt::format("%{:02X}", c);
        else
            uri += static_cast<char>(c);
    }
    return uri + "?immutable=1";
}

}  // namespace

Database::Opened Database::Open(const std::filesystem::path& file, Access access) {
    Opened opened = TryOpen(file, access);
    if (opened.failure != Failure::Broken || access == Access::ReadOnly)
        return opened;
    SetAsideWithItsLog(file);
    return TryOpen(file, access);
}

Database::Opened Database::TryOpen(const std::filesystem::path& file, Access access) {
    Opened opened;
    std::error_code ec;
    if (access == Access::ReadOnly && !std::filesystem::exists(file, ec)) {
        opened.failure = Failure::Missing;
        opened.error = "no analytics database at " + file.string();
        return opened;
    }
    if (access == Access::ReadWrite && !engine::Files::EnsureFolder(file.parent_path())) {
        opened.failure = Failure::NotWritable;
        opened.error = "cannot make the folder " + file.parent_path().string();
        return opened;
    }
    sqlite3* raw = nullptr;
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // A reader of a file without a write-ahead log (no game running, or none since the last
    // clean close) opens it as immutable, so reading leaves no log files behind.
    const bool immutable =
        access == Access::ReadOnly && !std::filesystem::exists(file.string() + "-wal", ec);
    const std::string name = immutable ? ImmutableUri(file) : file.string();
    const int code =
        sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<Database> db(new Database(raw));
    auto fail = [&](int result) {
        const bool refused = access == Access::ReadWrite && IsWriteRefused(result);
        opened.failure =
            refused && !IsBrokenFile(result & 0xff) ? Failure::NotWritable : Failure::Broken;
        opened.error = file.string() + ": " + sqlite3_errstr(result);
        return std::move(opened);
    };
    if (code != SQLITE_OK)
        return fail(code);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (!PassesQuickCheck(raw))
        return fail(db->LastCode() == SQLITE_OK || IsBrokenFile(db->LastCode() & 0xff)
                        ? SQLITE_CORRUPT
                        : db->LastCode());
    if (access == Access::ReadWrite) {
        // WAL with NORMAL sync: a commit appends to the log without syncing it, which a killed
        // process cannot undo; the log is copied back on checkpoints, which the writer runs at
        // open and close, never inside a frame.
        if (!db->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                      "PRAGMA wal_autocheckpoint=0;") ||
            !db->Exec(kSchema))
            return fail(db->LastCode());
    }
    opened.db = std::move(db);
    return opened;
}

Database::~Database() {
    sqlite3_close(db_);
}

bool Database::Exec(std::string_view sql) {
    return sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Database::LastError() const {
    return sqlite3_errmsg(db_);
}

int Database::LastCode() const {
    return sqlite3_extended_errcode(db_);
}

bool Database::LastWasBusy() const {
    return (LastCode() & 0xff) == SQLITE_BUSY;
}

void Database::Checkpoint() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Database::LimitPagesForTests(int pages) {
    Exec("PRAGMA max_page_count=" + std::to_string(pages));
}

}  // namespace sdk
