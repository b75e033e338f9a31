#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The house ad network's error codes. Loads fail with the 1xx codes, shows with the 2xx ones.
// The numbers are what the networks report, so they stay as they are.
enum class AdErrorCode : int {
    NoFill = 101,          // the network had no ad for the request
    Timeout = 102,         // the ad did not arrive within the load timeout
    NotInitialized = 103,  // a load before the network finished starting
    NotReady = 201,        // a show with no ad loaded
    ShowFailed = 202,      // the loaded creative could not be played
    AlreadyShowing = 203,  // another full-screen ad is on the screen
};

// A failure as the networks report it: a code and a description for people.
struct AdError {
    int code = 0;
    std::string description;

    // The error of a code, with its description.
    static AdError Of(AdErrorCode code);
    bool operator==(const AdError&) const = default;
};

// The name of a code in ads.json and in the `ads check` listing: "no_fill", "timeout",
// "not_initialized", "not_ready", "show_failed", "already_showing".
std::string_view AdErrorName(AdErrorCode code);
// The code of such a name; empty for any other text.
std::optional<AdErrorCode> AdErrorFromName(std::string_view name);

}  // namespace sdk
