#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads/AdError.h"

namespace sdk {

// The kinds of ad the house networks serve.
enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen };

// The format's key in ads.json and its name in impression reports: "interstitial", "rewarded",
// "banner", "appOpen".
std::string_view AdFormatName(AdFormat format);

// How the network serves one format: how long a load takes, how often it fills, which failures
// a designer forces, how long a full-screen ad plays and what an impression earns.
struct AdFormatSettings {
    double latencySeconds = 1.5;  // real seconds from a load request to its answer
    double fillPercent = 100;     // the share of loads that find an ad, drawn with the seed
    // Loads fail with this code (no_fill, timeout, ...): every load, or only the first
    // loadErrorCount ones when that is above 0. A forced timeout answers after the load timeout.
    std::optional<AdErrorCode> loadError;
    int loadErrorCount = 0;
    // Shows fail with this code: every show, or only the first showErrorCount ones.
    std::optional<AdErrorCode> showError;
    int showErrorCount = 0;
    double lengthSeconds = 8;         // full-screen: real seconds the ad plays before it ends
    double closableAfterSeconds = 5;  // interstitial, app-open: when the close button appears
    // US dollars per thousand impressions; empty: impressions report no revenue at all.
    std::optional<double> ecpm = 5.0;

    bool operator==(const AdFormatSettings&) const = default;
};

// Everything the house networks take from ads.json in the data folder. Rewarded videos can be
// closed at any time (closing early earns nothing), so they have no closable-after time.
struct AdSettings {
    // The seed of the network's own draws (fills, creatives); never the game's random source.
    std::uint64_t seed = 1;
    double startSeconds = 1.0;         // real seconds from Init to initialization complete
    double loadTimeoutSeconds = 30.0;  // a load slower than this fails with timeout
    // The address a click on a creative opens; http or https only.
    std::string link = "https://fuzzbolt.example.com/house-ads";
    AdFormatSettings interstitial;
    AdFormatSettings rewarded;
    AdFormatSettings banner;
    AdFormatSettings appOpen;
    // App-open units whose loads and shows differ from appOpen (keyed by unit identifier);
    // each entry starts from appOpen and changes only the keys it names.
    std::map<std::string, AdFormatSettings> appOpenUnits;

    // The build's defaults: realistic latencies, every load filled, small eCPMs.
    static AdSettings Defaults();
    // The settings of a format (AppOpen: of units without an entry of their own).
    const AdFormatSettings& Of(AdFormat format) const;
    // The settings of an app-open unit.
    const AdFormatSettings& OfAppOpenUnit(const std::string& unitId) const;

    bool operator==(const AdSettings&) const = default;
};

// What reading ads.json gave.
struct AdSettingsLoad {
    AdSettings settings = AdSettings::Defaults();  // the defaults unless the file was taken
    bool fromFile = false;                         // the file was there and was taken
    std::string error;  // empty, or why the file was refused (naming the bad field)
};

// The settings file's name in the data folder.
inline constexpr const char* kAdSettingsFileName = "ads.json";
// The largest settings file read.
inline constexpr std::size_t kMaxAdSettingsBytes = 64 * 1024;

// Reads ads.json from a data folder: the defaults when it is missing, or when it is refused
// (then `error` says why). Touches nothing on disk.
AdSettingsLoad LoadAdSettings(const std::filesystem::path& dataFolder);
// Reads the text of an ads.json; empty, with `error` naming the bad field, when refused.
// Keys left out keep their defaults; unknown keys are refused, so a misspelt one is caught.
std::optional<AdSettings> ParseAdSettings(std::string_view text, std::string& error);
// Every setting as one "key: value" line, in the keys of ads.json.
std::string DescribeAdSettings(const AdSettings& settings);
// Every setting as an ads.json that reads back as the same settings.
std::string AdSettingsJson(const AdSettings& settings);

}  // namespace sdk
