/*
 * Reads stored events and sessions through one read-only connection opened in the constructor. The
 * result of opening is kept as a state and an error text, and without a connection both queries
 * return nullopt. A query that fails later sets the state to Broken but keeps the connection.
 */
#include "sdk/analytics/EventReader.h"

#include "sdk/store/Database.h"

namespace sdk {

EventReader::EventReader(const std::filesystem::path& file) {
    Database::Opened opened = Database::Open(file, Database::Access::ReadOnly);
    db_ = std::move(opened.db);
    error_ = std::move(opened.error);
    state_ = db_                                            ? State::Open
             : opened.failure == Database::Failure::Missing ? State::Missing
                                                            : State::Broken;
}

// Defined here because the header only declares Database, and unique_ptr needs the full type to
// delete it.
EventReader::~EventReader() = default;

std::optional<std::vector<StoredEvent>> EventReader::Events(std::optional<std::int64_t> last) {
    if (!db_)
        return std::nullopt;
    // The last N are picked newest first, then put back in order.
    Statement select = db_->Prepare(
        "SELECT * FROM (SELECT id, time_ms, install_id, session_id, name, params, sent "
        "FROM events ORDER BY id DESC LIMIT ?) ORDER BY id");
    // SQLite takes a negative LIMIT as no limit, so -1 selects everything. With ids 1 to 5 and
    // last = 2, the inner query picks 5 and 4, and the outer one returns 4, 5.
    select.Bind(1, last.value_or(-1));
    std::vector<StoredEvent> events;
    Statement::Step step;
    while ((step = select.Next()) == Statement::Step::Row) {
        StoredEvent& event = events.emplace_back();
        event.id = select.Int(0);
        event.timeMs = select.Int(1);
        event.installId = select.Text(2);
        event.sessionId = select.Text(3);
        event.name = select.Text(4);
        event.sent = select.Int(6) != 0;
        // One unreadable event fails the whole call; the events read before it are not returned.
        if (!ParseParametersJson(select.Text(5), event.parameters)) {
            error_ = "event " + std::to_string(event.id) + " has unreadable parameters";
            state_ = State::Broken;
            return std::nullopt;
        }
    }
    // The loop ends on Done and on Error alike, so the last step tells a complete list from one
    // cut short.
    if (step == Statement::Step::Error || !select.Valid()) {
        error_ = db_->LastError();
        state_ = State::Broken;
        return std::nullopt;
    }
    return events;
}

std::optional<std::vector<StoredSession>> EventReader::Sessions() {
    if (!db_)
        return std::nullopt;
    // The rowid settles the order of sessions that started in the same millisecond.
    Statement select = db_->Prepare(
        "SELECT session_id, install_id, started_ms FROM sessions ORDER BY started_ms, rowid");
    std::vector<StoredSession> sessions;
    Statement::Step step;
    while ((step = select.Next()) == Statement::Step::Row)
        sessions.push_back({select.Text(0), select.Text(1), select.Int(2)});
    if (step == Statement::Step::Error || !select.Valid()) {
        error_ = db_->LastError();
        state_ = State::Broken;
        return std::nullopt;
    }
    return sessions;
}

}  // namespace sdk
