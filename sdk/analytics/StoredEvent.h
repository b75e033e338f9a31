#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

// One parameter of an event: a name with a text, a 64-bit integer or a double.
struct EventParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
    bool operator==(const EventParameter&) const = default;
};

// An event as the database keeps it.
struct StoredEvent {
    std::int64_t id = 0;      // rises with every event stored
    std::int64_t timeMs = 0;  // wall clock, milliseconds since 1970
    std::string installId;
    std::string sessionId;
    std::string name;
    std::vector<EventParameter> parameters;  // in the order they were logged
    bool sent = false;                       // a collector has taken it
};

// The parameters as the database's JSON text: [{"Level": {"int": 3}}, ...].
std::string ParametersJson(const std::vector<EventParameter>& parameters);
// The parameters back from that text; false when it is not such a list.
bool ParseParametersJson(const std::string& text, std::vector<EventParameter>& parameters);
// The event as one line of JSON, as uploads carry it and `events --json` prints it.
std::string EventJsonLine(const StoredEvent& event);

}  // namespace sdk
