#pragma once

#include <cstdint>
#include <string>

namespace sdk {

// Milliseconds since 1970 on the system's wall clock: the time the services stamp on what
// they store.
std::int64_t NowMs();
// A wall-clock time in milliseconds as UTC text, "2026-12-25T07:30:00.123Z".
std::string UtcText(std::int64_t ms);

}  // namespace sdk
