#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/store/Statement.h"

struct sqlite3;

namespace sdk {

// One connection to the local services' database ("analytics.db" in the data folder): the
// stored events, the sessions, the user properties and the attribution events. The file is
// in write-ahead-log mode, so a commit costs no sync of the file and readers never block the
// writer; a process killed at any point keeps every committed transaction.
class Database {
public:
    // How a connection may use the file.
    enum class Access { ReadWrite, ReadOnly };
    // Why a file could not be opened.
    enum class Failure { None, NotWritable, Broken, Missing };
    // What Open gave: a connection, or the failure and a line saying why.
    struct Opened {
        std::unique_ptr<Database> db;
        Failure failure = Failure::None;
        std::string error;
    };

    // The database's file name in the data folder.
    static constexpr std::string_view kFileName = "analytics.db";

    // Opens the file. ReadWrite creates the folder, the file and its tables when missing; a
    // file that is not a database, or a corrupt one, is set aside as "<file>.corrupt" (one
    // warning) and a new one is made. ReadOnly changes nothing and reports such a file Broken.
    static Opened Open(const std::filesystem::path& file, Access access);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs SQL without results; false on failure (LastError says why).
    bool Exec(std::string_view sql);
    // Compiles a statement on this connection.
    Statement Prepare(std::string_view sql) { return Statement(db_, sql); }
    // The last error of this connection, as SQLite words it.
    std::string LastError() const;
    // The SQLite result code of the last failed call.
    int LastCode() const;
    // True when the last call failed because another connection held the file a moment.
    bool LastWasBusy() const;
    // Copies what the write-ahead log holds into the file, without waiting for readers.
    void Checkpoint();

    // Tests only: caps the file at this many pages, so writes fail as on a full disk.
    void LimitPagesForTests(int pages);

private:
    explicit Database(sqlite3* db) : db_(db) {}
    // Opens and checks once; Broken when the file is not a sound database.
    static Opened TryOpen(const std::filesystem::path& file, Access access);

    sqlite3* db_;
};

}  // namespace sdk
