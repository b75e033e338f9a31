/*
 * Turns ads.json into AdSettings and settings back into text. VisitFormat holds the single list of
 * a format's fields and hands each to a visitor: FieldReader checks and stores it, FieldPrinter
 * prints a line, FieldWriter fills a JSON object. ParseAdSettings starts from the defaults, reads
 * the top-level keys, then calls ReadFormat for each format present, which calls itself once per
 * app-open unit. The readers of one parse share one error string, and the first refusal in it
 * stops the rest, so the caller gets complete settings or none.
 */
#include "sdk/ads/AdSettings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <set>
#include <sstream>

#include "engine/Browser.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace sdk {
namespace {

using Json = nlohmann::json;

// The longest latency, ad length or start a designer may ask for: ten minutes.
constexpr double kMaxSeconds = 600;
// The most forced failures counted.
constexpr int kMaxCount = 1000000;
// The highest eCPM taken, in US dollars.
constexpr double kMaxEcpm = 100000;
// The longest app-open unit identifier.
constexpr std::size_t kMaxUnitIdLength = 100;

// A value as it stood in the file, short and printable, for error messages.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return engine::Printable(text);
}

// The bare fmt form prints the shortest digits that read back as the same double: 0.1 gives 0.1,
// where std::to_string gives 0.100000.
std::string Number(double value) {
    return fmt::format("{}", value);
}

// The split rests on the numbers of AdErrorCode: below 200 belongs to loadError, the rest to
// showError. A new code needs a number on the right side, or FieldReader::Error refuses it under
// its own key.
bool IsLoadError(AdErrorCode code) {
    return static_cast<int>(code) < 200;
}

// The fields of one format, in the order they are listed, handed to a visitor that reads or
// prints them. Banners are never shown full-screen, so they have no length or show failures;
// rewarded videos are closable at any time.
template <class Visitor, class Settings>
void VisitFormat(Visitor& visit, Settings& format, AdFormat kind) {
    // A field added here is read, printed and written alike; without a line here its key would be
    // refused as unknown. The last argument of Seconds is the lowest value the reader accepts.
    visit.Seconds("latencySeconds", format.latencySeconds, 0);
    visit.Percent("fillPercent", format.fillPercent);
    visit.Error("loadError", format.loadError, true);
    visit.Count("loadErrorCount", format.loadErrorCount);
    if (kind != AdFormat::Banner) {
        visit.Error("showError", format.showError, false);
        visit.Count("showErrorCount", format.showErrorCount);
        visit.Seconds("lengthSeconds", format.lengthSeconds, 1);
    }
    if (kind == AdFormat::Interstitial || kind == AdFormat::AppOpen)
        visit.Seconds("closableAfterSeconds", format.closableAfterSeconds, 0);
    visit.Ecpm("ecpm", format.ecpm);
}

// A format's settings, to read or to change.
template <class Settings>
auto& FormatIn(Settings& settings, AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return settings.interstitial;
        case AdFormat::Rewarded:
            return settings.rewarded;
        case AdFormat::Banner:
            return settings.banner;
        case AdFormat::AppOpen:
            return settings.appOpen;
    }
    return settings.interstitial;
}

constexpr AdFormat kFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner,
                                 AdFormat::AppOpen};

// Reads the keys of one JSON object into settings; the first refused key stops it.
class FieldReader {
public:
    // Keeps references to object and error, so both must outlive the reader. The error must be
    // empty at the start, since any text in it counts as a refusal.
    FieldReader(const Json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    // A missing key leaves value as it came in, which is how the defaults, or for a unit the
    // appOpen values, survive. Both bounds are allowed: with min 1, 1 and 600 pass and 0.5 is
    // refused.
    void Seconds(const char* key, double& value, double min) {
        const Json* found = Find(key);
        if (!found)
            return;
        if (!found->is_number() || found->get<double>() < min || found->get<double>() > kMaxSeconds)
            return Refuse(
                key, *found,
                "must be a number of seconds from " + Number(min) + " to " + Number(kMaxSeconds));
        value = found->get<double>();
    }
    void Percent(const char* key, double& value) {
        const Json* found = Find(key);
        if (!found)
            return;
        if (!found->is_number() || found->get<double>() < 0 || found->get<double>() > 100)
            return Refuse(key, *found, "must be a percentage from 0 to 100");
        value = found->get<double>();
    }
    void Count(const char* key, int& value) {
        const Json* found = Find(key);
        if (!found)
            return;
        // The range is tested as a double, before narrowing to int: 4294967297 could otherwise
        // turn into 1 and pass. A literal 2.0 is refused, as the library stores it as a
        // floating-point number.
        if (!found->is_number_integer() || found->get<double>() < 0 ||
            found->get<double>() > kMaxCount)
            return Refuse(key, *found,
                          "must be a whole number from 0 to " + std::to_string(kMaxCount));
        value = found->get<int>();
    }
    void Error(const char* key, std::optional<AdErrorCode>& value, bool load) {
        const Json* found = FindUnlessNull(key, value);
        if (!found)
            return;
        const std::optional<AdErrorCode> code =
            found->is_string() ? AdErrorFromName(found->get<std::string>()) : std::nullopt;
        // A known name under the wrong key is refused too: load says which side of IsLoadError the
        // key wants.
        if (!code || IsLoadError(*code) != load)
            return Refuse(key, *found,
                          load ? "must be null, \"no_fill\", \"timeout\" or \"not_initialized\""
                               : "must be null, \"not_ready\", \"show_failed\" or "
                                 "\"already_showing\"");
        value = code;
    }
    void Ecpm(const char* key, std::optional<double>& value) {
        // Null and 0 differ: null empties the setting, while 0 is kept as a value.
        const Json* found = FindUnlessNull(key, value);
        if (!found)
            return;
        if (!found->is_number() || found->get<double>() < 0 || found->get<double>() > kMaxEcpm)
            return Refuse(key, *found, "must be null or US dollars from 0 to " + Number(kMaxEcpm));
        value = found->get<double>();
    }
    void Seed(const char* key, std::uint64_t& value) {
        const Json* found = Find(key);
        if (!found)
            return;
        // The parser stores an integer too big for 64 bits as floating point, so it fails both
        // tests. The second test admits signed values from 0 up.
        if (!found->is_number_unsigned() &&
            !(found->is_number_integer() && found->get<std::int64_t>() >= 0))
            return Refuse(key, *found, "must be a whole number from 0 to 18446744073709551615");
        value = found->get<std::uint64_t>();
    }
    void Link(const char* key, std::string& value) {
        const Json* found = Find(key);
        if (!found)
            return;
        if (!found->is_string() || !engine::Browser::IsOpenable(found->get<std::string>()))
            return Refuse(key, *found, "must be an http or https address");
        value = found->get<std::string>();
    }
    // An object under the key, or nullptr (refused when it is there but not an object).
    const Json* Object(const char* key) {
        // A missing key and a refused one both give nullptr, so callers must ask Failed to tell
        // them apart.
        const Json* found = Find(key);
        if (found && !found->is_object()) {
            Refuse(key, *found, "must be an object");
            return nullptr;
        }
        return found;
    }
    // Refuses the first key that no field asked for.
    void RefuseUnknownKeys() {
        if (!error_.empty())
            return;
        // Must run after the fields have been asked for, since Find is what fills known_. Keys
        // come in sorted order, so of two unknown ones the alphabetically first is named.
        for (const auto& [key, value] : object_.items())
            if (!known_.contains(key)) {
                error_ = path_ + engine::Printable(key) + ": is not a setting of the house ads";
                return;
            }
    }
    bool Failed() const { return !error_.empty(); }
    const std::string& Path() const { return path_; }

private:
    // The key is noted as known even when the object lacks it. After a refusal nothing is found
    // any more, which turns the remaining field calls into no-ops and keeps the first error.
    const Json* Find(const char* key) {
        known_.insert(key);
        if (Failed())
            return nullptr;
        const auto found = object_.find(key);
        return found == object_.end() ? nullptr : &*found;
    }
    // The value under the key, or nullptr when there is none or it is null (which empties
    // the setting).
    template <class T>
    const Json* FindUnlessNull(const char* key, std::optional<T>& value) {
        const Json* found = Find(key);
        if (found && found->is_null()) {
            value.reset();
            return nullptr;
        }
        return found;
    }
    // Gives, for example, "interstitial.loadErrorCount: must be a whole number from 0 to 1000000,
    // not -1".
    void Refuse(const char* key, const Json& value, const std::string& rule) {
        error_ = path_ + key + ": " + rule + ", not " + Shown(value);
    }

    const Json& object_;
    std::string path_;
    std::string& error_;
    std::set<std::string> known_;
};

// Prints the fields of one format as "path.key: value" lines.
class FieldPrinter {
public:
    FieldPrinter(std::ostream& out, std::string path) : out_(out), path_(std::move(path)) {}

    // The unused last parameter matches the reader's signature, so VisitFormat can call either;
    // the same holds for Error below.
    void Seconds(const char* key, double value, double) { Line(key, Number(value)); }
    void Percent(const char* key, double value) { Line(key, Number(value)); }
    void Count(const char* key, int value) { Line(key, std::to_string(value)); }
    void Error(const char* key, const std::optional<AdErrorCode>& value, bool) {
        Line(key, value ? fmt::format("{} ({})", AdErrorName(*value), static_cast<int>(*value))
                        : "null");
    }
    void Ecpm(const char* key, const std::optional<double>& value) {
        Line(key, value ? Number(*value) : "null");
    }

private:
    void Line(const char* key, const std::string& value) {
        out_ << path_ << key << ": " << value << "\n";
    }

    std::ostream& out_;
    std::string path_;
};

// Writes the fields of one format into a JSON object, as ads.json has them.
class FieldWriter {
public:
    explicit FieldWriter(Json& object) : object_(object) {}

    void Seconds(const char* key, double value, double) { object_[key] = value; }
    void Percent(const char* key, double value) { object_[key] = value; }
    void Count(const char* key, int value) { object_[key] = value; }
    void Error(const char* key, const std::optional<AdErrorCode>& value, bool) {
        // An empty setting is written as null, here and in Ecpm, not left out: a missing key would
        // read back as the default, or in a unit as the appOpen value.
        object_[key] = value ? Json(AdErrorName(*value)) : Json(nullptr);
    }
    void Ecpm(const char* key, const std::optional<double>& value) {
        object_[key] = value ? Json(*value) : Json(nullptr);
    }

private:
    Json& object_;
};

bool CheckLength(const AdFormatSettings& format, AdFormat kind, const std::string& path,
                 std::string& error) {
    // Works on the merged values, so a single key can clash with a default: an interstitial naming
    // only lengthSeconds 4 keeps closableAfterSeconds 5 and is refused. Equal values pass. Other
    // formats are skipped, as closableAfterSeconds is not read for them.
    if (kind == AdFormat::Interstitial || kind == AdFormat::AppOpen)
        if (format.closableAfterSeconds > format.lengthSeconds) {
            error = path + "closableAfterSeconds: must not be more than lengthSeconds (" +
                    Number(format.lengthSeconds) + "), not " + Number(format.closableAfterSeconds);
            return false;
        }
    return true;
}

// On failure format and units may be partly changed, so the caller must drop them, as
// ParseAdSettings does by returning nothing.
bool ReadFormat(const Json& object, const std::string& path, AdFormat kind,
                AdFormatSettings& format, std::string& error,
                std::map<std::string, AdFormatSettings>* units) {
    FieldReader reader(object, path, error);
    VisitFormat(reader, format, kind);
    // Asked for before the unknown-key check so that "units" counts as known. With a null map it
    // is not asked for, so the key is refused inside a unit or under another format.
    const Json* unitList = units ? reader.Object("units") : nullptr;
    reader.RefuseUnknownKeys();
    if (reader.Failed() || !CheckLength(format, kind, path, error))
        return false;
    if (!unitList)
        return true;
    for (const auto& [id, entry] : unitList->items()) {
        const std::string unitPath = path + "units." + engine::Printable(id) + ".";
        if (id.empty() || id.size() > kMaxUnitIdLength ||
            !engine::Browser::IsOpenable("http://" + id)) {
            error = path +
                    "units: a unit identifier must be 1 to 100 printable characters "
                    "without spaces, not " +
                    Shown(Json(id));
            return false;
        }
        if (!entry.is_object()) {
            error = unitPath.substr(0, unitPath.size() - 1) + ": must be an object, not " +
                    Shown(entry);
            return false;
        }
        // Starts from the finished format, wherever "units" stood in the file: with appOpen
        // fillPercent 50, a unit naming only latencySeconds also gets 50. The inner call checks
        // lengths on this merged copy and gets no map, which ends the recursion at one level.
        AdFormatSettings unit = format;
        if (!ReadFormat(entry, unitPath, kind, unit, error, nullptr))
            return false;
        (*units)[id] = unit;
    }
    return true;
}

}  // namespace

// Reading, printing and writing all take the key from here, so changing a name changes the file
// format and refuses files that use the old one.
std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::AppOpen:
            return "appOpen";
    }
    return "interstitial";
}

AdSettings AdSettings::Defaults() {
    // Fields not passed in keep the initial values of AdFormatSettings, such as fillPercent 100
    // and no forced failures.
    const auto served = [](double latency, double length, double closableAfter, double ecpm) {
        AdFormatSettings format;
        format.latencySeconds = latency;
        format.lengthSeconds = length;
        format.closableAfterSeconds = closableAfter;
        format.ecpm = ecpm;
        return format;
    };
    AdSettings settings;
    settings.interstitial = served(1.5, 8, 5, 6.0);
    // No key in ads.json changes the closable-after 0 given here, as VisitFormat skips that field
    // for rewarded.
    settings.rewarded = served(2.0, 15, 0, 12.0);
    settings.banner = served(1.0, 0, 0, 0.4);
    settings.appOpen = served(1.2, 6, 2, 4.0);
    return settings;
}

const AdFormatSettings& AdSettings::Of(AdFormat format) const {
    return FormatIn(*this, format);
}

const AdFormatSettings& AdSettings::OfAppOpenUnit(const std::string& unitId) const {
    const auto found = appOpenUnits.find(unitId);
    return found == appOpenUnits.end() ? appOpen : found->second;
}

std::optional<AdSettings> ParseAdSettings(std::string_view text, std::string& error) {
    // Cleared first because FieldReader takes any text in error as a refusal; a leftover message
    // would make each key look absent and fail the parse.
    error.clear();
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "is not JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "must be a JSON object, not " + Shown(document);
        return std::nullopt;
    }
    AdSettings settings = AdSettings::Defaults();
    FieldReader reader(document, "", error);
    reader.Seed("seed", settings.seed);
    reader.Seconds("startSeconds", settings.startSeconds, 0);
    reader.Seconds("loadTimeoutSeconds", settings.loadTimeoutSeconds, 1);
    reader.Link("link", settings.link);
    for (AdFormat kind : kFormats) {
        const std::string key(AdFormatName(kind));
        const Json* object = reader.Object(key.c_str());
        // Also catches a refusal from the four reads above, since Object finds nothing after one.
        if (reader.Failed())
            return std::nullopt;
        AdFormatSettings& format = FormatIn(settings, kind);
        if (object && !ReadFormat(*object, key + ".", kind, format, error,
                                  kind == AdFormat::AppOpen ? &settings.appOpenUnits : nullptr))
            return std::nullopt;
    }
    // Comes last, once all eight top-level keys have been asked for.
    reader.RefuseUnknownKeys();
    if (reader.Failed())
        return std::nullopt;
    return settings;
}

AdSettingsLoad LoadAdSettings(const std::filesystem::path& dataFolder) {
    AdSettingsLoad load;
    const std::filesystem::path path = dataFolder / kAdSettingsFileName;
    const engine::Files::Kind kind = engine::Files::KindOf(path);
    if (kind == engine::Files::Kind::Missing)
        return load;
    // Unlike a missing file, which quietly gives the defaults, something of another kind under
    // that name is reported as an error.
    if (kind != engine::Files::Kind::Regular) {
        load.error =
            std::string(kAdSettingsFileName) + " is " + std::string(engine::Files::Describe(kind));
        return load;
    }
    const std::optional<std::string> text = engine::Files::Read(path, kMaxAdSettingsBytes);
    if (!text) {
        load.error = std::string(kAdSettingsFileName) + " cannot be read or is larger than " +
                     std::to_string(kMaxAdSettingsBytes / 1024) + " KiB";
        return load;
    }
    std::string error;
    std::optional<AdSettings> settings = ParseAdSettings(*text, error);
    if (!settings) {
        load.error = std::string(kAdSettingsFileName) + ": " + error;
        return load;
    }
    // Replaced only after the whole text has parsed, so a refused file leaves the plain defaults
    // with none of its values mixed in.
    load.settings = std::move(*settings);
    load.fromFile = true;
    return load;
}

std::string DescribeAdSettings(const AdSettings& settings) {
    std::ostringstream out;
    out << "seed: " << settings.seed << "\n";
    out << "startSeconds: " << Number(settings.startSeconds) << "\n";
    out << "loadTimeoutSeconds: " << Number(settings.loadTimeoutSeconds) << "\n";
    out << "link: " << settings.link << "\n";
    for (AdFormat kind : kFormats) {
        FieldPrinter printer(out, std::string(AdFormatName(kind)) + ".");
        VisitFormat(printer, settings.Of(kind), kind);
    }
    // Units print their inherited values too, in identifier order, since the map is sorted.
    for (const auto& [id, unit] : settings.appOpenUnits) {
        FieldPrinter printer(out, "appOpen.units." + id + ".");
        VisitFormat(printer, unit, AdFormat::AppOpen);
    }
    return out.str();
}

std::string AdSettingsJson(const AdSettings& settings) {
    Json document = {{"seed", settings.seed},
                     {"startSeconds", settings.startSeconds},
                     {"loadTimeoutSeconds", settings.loadTimeoutSeconds},
                     {"link", settings.link}};
    for (AdFormat kind : kFormats) {
        Json& format = document[std::string(AdFormatName(kind))] = Json::object();
        FieldWriter writer(format);
        VisitFormat(writer, settings.Of(kind), kind);
    }
    // Must follow the loop, which assigns a fresh object to appOpen and would drop units written
    // earlier.
    Json& units = document["appOpen"]["units"] = Json::object();
    for (const auto& [id, unit] : settings.appOpenUnits) {
        FieldWriter writer(units[id] = Json::object());
        // Each unit is written with all its fields, so reading it back takes nothing from appOpen.
        VisitFormat(writer, unit, AdFormat::AppOpen);
    }
    return document.dump(2);
}

}  // namespace sdk
