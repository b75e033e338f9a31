// Feeds arbitrary bytes to the house ads' settings reader as an ads.json. Whatever the bytes,
// reading must not crash and a refused file gets a short printable reason; settings it takes
// hold only values the networks can serve with, and read back the same when written out again.

#include "sdk/ads/AdSettings.h"

#include "engine/Browser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

// Aborting, rather than returning an error, ends the process, so the fuzzer counts the input as a
// crash and keeps it. Unlike assert, this also works in builds with NDEBUG.
void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "ads_settings_fuzz: %s\n", what);
        std::abort();
    }
}

// Both ends of each range pass, so a latency of 0 and a fill of 100 are fine. An absent eCPM
// passes too; the optional is read only once it is known to hold a value.
void CheckServable(const sdk::AdFormatSettings& format) {
    Check(format.latencySeconds >= 0 && format.latencySeconds <= 600, "latency out of range");
    Check(format.fillPercent >= 0 && format.fillPercent <= 100, "fill out of range");
    Check(format.loadErrorCount >= 0 && format.showErrorCount >= 0, "a negative count");
    Check(format.lengthSeconds >= 0 && format.lengthSeconds <= 600, "length out of range");
    Check(!format.ecpm || (*format.ecpm >= 0 && *format.ecpm <= 100000), "eCPM out of range");
}

}  // namespace

// The array is static because the caller keeps using the returned pointer after the call. The seed
// with fillPercent 101 has to be refused: if the reader took it, CheckServable would abort.
extern "C" const char* const* FuzzSeeds(size_t* count) {
    static const char* const seeds[] = {
        R"({"seed": 7, "link": "https://example.com/x", "startSeconds": 0})",
        R"({"interstitial": {"latencySeconds": 2, "fillPercent": 50, "loadError": "no_fill",
            "loadErrorCount": 2, "showError": "show_failed", "lengthSeconds": 9,
            "closableAfterSeconds": 3, "ecpm": null}})",
        R"({"appOpen": {"units": {"tier-1": {"loadError": "timeout"}, "tier-2": {}}}})",
        R"({"rewarded": {"fillPercent": 101}})",
        R"({"banner": {"lengthSeconds": 1}})",
        R"([{"seed": 1}])",
    };
    *count = std::size(seeds);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size is passed explicitly because the input has no terminator and may hold NUL bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<sdk::AdSettings> settings = sdk::ParseAdSettings(text, error);
    if (!settings) {
        Check(!error.empty() && error.size() < 400, "a refusal without a short reason");
        // Without the cast, a signed char would make UTF-8 bytes such as 0xC3 negative, and they
        // would count as control bytes.
        for (const char c : error)
            Check(static_cast<unsigned char>(c) >= 0x20, "a control byte in the reason");
        return 0;
    }
    Check(engine::Browser::IsOpenable(settings->link), "a link the browser refuses");
    Check(settings->loadTimeoutSeconds >= 1, "a load timeout below a second");
    for (const sdk::AdFormat format : {sdk::AdFormat::Interstitial, sdk::AdFormat::Rewarded,
                                       sdk::AdFormat::Banner, sdk::AdFormat::AppOpen})
        CheckServable(settings->Of(format));
    for (const auto& [id, unit] : settings->appOpenUnits)
        CheckServable(unit);
    Check(!sdk::DescribeAdSettings(*settings).empty(), "nothing to describe");
    const std::optional<sdk::AdSettings> reread =
        sdk::ParseAdSettings(sdk::AdSettingsJson(*settings), error);
    // This must come before the comparison below, which dereferences the optional.
    Check(reread.has_value(), "taken settings written out again are refused");
    Check(*reread == *settings, "taken settings read back differently");
    return 0;
}
