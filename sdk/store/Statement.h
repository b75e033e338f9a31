#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sdk {

// One prepared SQL statement of a Database, finalised when it goes away. Bind parameters are
// numbered from 1, result columns from 0, as SQLite counts them.
class Statement {
public:
    // What one step of the statement gave.
    enum class Step { Row, Done, Error };

    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False when the SQL did not compile (Database::LastError says why).
    bool Valid() const { return statement_ != nullptr; }
    // Binds a text, an integer or a double to a parameter.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, double value);
    // Runs the statement to its next row.
    Step Next();
    // The SQLite result code of the last step.
    int LastCode() const { return lastCode_; }
    // Readies the statement to run again with new bindings.
    void Reset();
    // Columns of the current row.
    std::int64_t Int(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int lastCode_ = 0;
};

}  // namespace sdk
