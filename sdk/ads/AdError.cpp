/*
 * Keeps the name and description of each ad error code in one table, which serves lookups from
 * code to text and from name back to code.
 */
#include "sdk/ads/AdError.h"

#include <array>

namespace sdk {
namespace {

struct CodeEntry {
    AdErrorCode code;
    std::string_view name;
    std::string_view description;
};

constexpr std::array<CodeEntry, 6> kCodes{{
    {AdErrorCode::NoFill, "no_fill", "No ad to show for this request"},
    {AdErrorCode::Timeout, "timeout", "The ad did not load in time"},
    {AdErrorCode::NotInitialized, "not_initialized", "The network has not started yet"},
    {AdErrorCode::NotReady, "not_ready", "No ad is loaded"},
    {AdErrorCode::ShowFailed, "show_failed", "The ad could not be played"},
    {AdErrorCode::AlreadyShowing, "already_showing", "Another ad is on the screen"},
}};

const CodeEntry& EntryOf(AdErrorCode code) {
    for (const CodeEntry& entry : kCodes)
        if (entry.code == code)
            return entry;
    // A value outside the table falls back to the no_fill entry, so the returned reference is
    // valid for any input.
    return kCodes[0];
}

}  // namespace

AdError AdError::Of(AdErrorCode code) {
    // NotReady, for example, becomes code 201 with "No ad is loaded".
    return AdError{static_cast<int>(code), std::string(EntryOf(code).description)};
}

std::string_view AdErrorName(AdErrorCode code) {
    return EntryOf(code).name;
}

// The match is exact, including case: "timeout" is found, "Timeout" gives an empty result.
std::optional<AdErrorCode> AdErrorFromName(std::string_view name) {
    for (const CodeEntry& entry : kCodes)
        if (entry.name == name)
            return entry.code;
    return std::nullopt;
}

}  // namespace sdk
