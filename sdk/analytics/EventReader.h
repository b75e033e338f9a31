#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/StoredEvent.h"

namespace sdk {

class Database;

// A session as the database keeps it.
struct StoredSession {
    std::string sessionId;
    std::string installId;
    std::int64_t startedMs = 0;
};

// Reads the data folder's analytics database without changing it.
class EventReader {
public:
    // What opening found.
    enum class State { Open, Missing, Broken };

    // Opens the database file read-only.
    explicit EventReader(const std::filesystem::path& file);
    ~EventReader();

    State GetState() const { return state_; }
    // Why the file is missing or broken.
    const std::string& Error() const { return error_; }
    // The stored events in order, all of them or the last `last`; nullopt (and Broken) when
    // the file cannot be read after all.
    std::optional<std::vector<StoredEvent>> Events(std::optional<std::int64_t> last = {});
    // The stored sessions in order of their start.
    std::optional<std::vector<StoredSession>> Sessions();

private:
    State state_ = State::Broken;
    std::string error_;
    std::unique_ptr<Database> db_;
};

}  // namespace sdk
