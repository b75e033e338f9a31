/*
 * Reads the wall clock as milliseconds since 1970 and turns such a count into UTC text.
 */
#include "sdk/store/TimeText.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace sdk {

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string UtcText(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm counts years from 1900 and months from 0, so 126 and 11 print as 2026 and 12.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                       ((ms % 1000) + 1000) % 1000);
}

}  // namespace sdk
