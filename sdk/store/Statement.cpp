/*
 * Wraps one SQLite prepared statement: the constructor compiles it, Bind fills its parameters,
 * Next steps it and the column getters read the row that Next just gave.
 */
#include "sdk/store/Statement.h"

#include <sqlite3.h>

namespace sdk {

Statement::Statement(sqlite3* db, std::string_view sql) {
    // The length goes along because a string_view need not end in a zero. When the SQL does not
    // compile, SQLite sets statement_ to null, which Valid tests.
    lastCode_ =
        sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's string may be
    // gone before Next runs.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    return *this;
}

Statement::Step Statement::Next() {
    lastCode_ = sqlite3_step(statement_);
    if (lastCode_ == SQLITE_ROW)
        return Step::Row;
    return lastCode_ == SQLITE_DONE ? Step::Done : Step::Error;
}

void Statement::Reset() {
    // sqlite3_reset keeps the old bindings, so they are cleared separately; a parameter not bound
    // again then reads as NULL.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::Double(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // An SQL NULL gives a null pointer and becomes an empty string. The byte count keeps zeros
    // inside the text.
    return text ? std::string(text, sqlite3_column_bytes(statement_, column)) : std::string();
}

}  // namespace sdk
