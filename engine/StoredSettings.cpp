/*
 * Holds typed values in a sorted map and moves them to and from one JSON file. Load() empties
 * memory, checks what kind of thing is at the path, then parses each entry on its own so that one
 * bad entry does not cost the others. The setters meet in Store(), which checks the key and sets
 * dirty_ only for a real change; Save() relies on that flag to skip needless writes. Text is
 * checked on the way in, because a single invalid string in the map would make the JSON writer
 * throw and block the whole save.
 */
#include "engine/StoredSettings.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

using Json = nlohmann::json;

// File names of the three value types: {"key": {"int": 1}}, {"key": {"float": 0.5}},
// {"key": {"text": "x"}}.
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kText = "text";
// JSON has no numbers for these, so they are written as strings.
constexpr const char* kInfinity = "inf";
constexpr const char* kMinusInfinity = "-inf";
constexpr const char* kNaN = "nan";

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): the JSON writer
// refuses anything else, so it is stopped at the door.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t code = 0;
        // C0 and C1 are left out because they could only begin overlong forms, so two-byte
        // sequences need no range check further down.
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
            code = byte & 0x1Fu;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            code = byte & 0x0Fu;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            code = byte & 0x07u;
        } else {
            return false;
        }
        // Catches a sequence cut off by the end of the text before the loop reads past it. The
        // subtraction cannot wrap, since i is below the size here.
        if (text.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, an overlong form, and
        // ED A0 80 to the surrogate 0xD800.
        if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)))
            return false;
        // F4 is a valid lead byte, yet F4 90 80 80 decodes to 0x110000, just past the last code
        // point.
        if (length == 4 && (code < 0x10000 || code > 0x10FFFF))
            return false;
        i += length;
    }
    return true;
}

Json FloatToJson(float value) {
    // The JSON writer would turn NaN and the infinities into null, losing which one it was, so
    // they are handled before the plain number.
    if (std::isnan(value))
        return kNaN;
    if (std::isinf(value))
        return value > 0 ? kInfinity : kMinusInfinity;
    // Every float is exactly a double, and the JSON writer prints doubles so that they read
    // back bit for bit.
    return static_cast<double>(value);
}

std::optional<float> FloatFromJson(const Json& json) {
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == kInfinity)
            return std::numeric_limits<float>::infinity();
        if (text == kMinusInfinity)
            return -std::numeric_limits<float>::infinity();
        if (text == kNaN)
            return std::numeric_limits<float>::quiet_NaN();
        return std::nullopt;
    }
    // Whole numbers pass as well, so a hand-edited {"float": 1} reads as 1.0.
    if (!json.is_number())
        return std::nullopt;
    double value = json.get<double>();
    // Checked while still a double, because converting a value beyond float's range, such as 1e39,
    // is undefined.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

std::optional<int32_t> IntFromJson(const Json& json) {
    // The unsigned case has to come first, because is_number_integer() is true for unsigned
    // numbers too. Read as int64_t, 18446744073709551615 would wrap to -1 and pass the range
    // check. A number written as 1.0 matches neither case and is refused.
    if (json.is_number_unsigned()) {
        auto value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return std::nullopt;
        return static_cast<int32_t>(value);
    }
    if (json.is_number_integer()) {
        auto value = json.get<int64_t>();
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(value);
    }
    return std::nullopt;
}

// One entry's value; empty, with `why` set, when it is not exactly the shape Save() writes.
template <class Value>
std::optional<Value> ParseEntry(const Json& entry, std::string& why) {
    // The size check also makes begin() below valid and leaves no doubt about which member names
    // the type.
    if (!entry.is_object() || entry.size() != 1) {
        why = "it is not one {\"type\": value} pair";
        return std::nullopt;
    }
    auto member = entry.begin();
    const std::string& type = member.key();
    const Json& json = member.value();
    if (type == kInt) {
        if (auto value = IntFromJson(json))
            return Value(*value);
        why = "not a 32-bit whole number";
    } else if (type == kFloat) {
        if (auto value = FloatFromJson(json))
            return Value(*value);
        why = "not a 32-bit float";
    } else if (type == kText) {
        if (json.is_string())
            return Value(json.get<std::string>());
        why = "not a text";
    } else {
        why = "an unknown kind of value";
    }
    return std::nullopt;
}

// A template because StoredSettings::Value is private and cannot be named out here; the calling
// member function supplies it. Comparing bits also makes a stored NaN equal to itself, where ==
// would report a change on every repeated SetFloat().
template <class Value>
bool SameValue(const Value& a, const Value& b) {
    // Int 1 and float 1 count as different values. Equal indexes also guarantee that the std::get
    // below finds a float in b.
    if (a.index() != b.index())
        return false;
    // Floats compare by bits so that -0 replacing 0 counts as a change.
    if (const float* x = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*x) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path path) : path_(std::move(path)) {}

bool StoredSettings::Load() {
    return Load(true);
}

bool StoredSettings::LoadReadOnly() {
    return Load(false);
}

bool StoredSettings::Load(bool mayChangeDisk) {
    // Reset before anything can fail, so every early return leaves empty settings. Changes not yet
    // saved are dropped here.
    values_.clear();
    dirty_ = false;
    refused_ = false;
    if (mayChangeDisk)
        Files::RemoveLeftovers(path_);
    const Files::Kind kind = Files::KindOf(path_);
    // A first run is no failure. With dirty_ still false, Save() creates no file until a value is
    // set.
    if (kind == Files::Kind::Missing)
        return true;
    if (kind != Files::Kind::Regular) {
        // Not ours to rename or replace: a folder, a FIFO, a link to nothing.
        refused_ = true;
        Log::WarningF(
            "Stored settings file {} is {}; the game starts with empty settings and will not "
            "write there.",
            path_.string(), Files::Describe(kind));
        return false;
    }
    if (std::optional<std::string> text = Files::Read(path_)) {
        try {
            // With exceptions off, malformed text yields a discarded value, which is not an object
            // and so falls through to the handling of unreadable files.
            Json root = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
            if (root.is_object()) {
                LoadEntries(root, mayChangeDisk);
                return true;
            }
        } catch (const std::exception&) {
            // Treated like any other unreadable file below.
        }
    }
    if (!mayChangeDisk) {
        Log::WarningF("Stored settings file {} could not be read.", path_.string());
        return false;
    }
    if (std::optional<std::filesystem::path> aside = Files::SetAside(path_)) {
        Log::WarningF(
            "Stored settings file {} could not be read; it was set aside as {} and the game "
            "starts with empty settings.",
            path_.string(), aside->string());
    } else {
        Log::WarningF(
            "Stored settings file {} could not be read nor set aside; the game starts with "
            "empty settings.",
            path_.string());
    }
    return false;
}

bool StoredSettings::Save() {
    // Tested before refused_, so a call with nothing to write succeeds even where writing is
    // refused.
    if (!dirty_)
        return true;
    if (refused_)
        return false;
    std::string text;
    try {
        Json root = Json::object();
        for (const auto& [key, value] : values_) {
            // The double braces build an object, not an array: the library reads a list of pairs
            // that start with a string as members, giving {"int": 1}.
            if (const int32_t* number = std::get_if<int32_t>(&value))
                root[key] = {{kInt, *number}};
            else if (const float* real = std::get_if<float>(&value))
                root[key] = {{kFloat, FloatToJson(*real)}};
            else
                root[key] = {{kText, std::get<std::string>(value)}};
        }
        text = root.dump(2) + "\n";
    } catch (const std::exception& error) {
        Log::WarningF("Could not write {}: {}", path_.string(), error.what());
        return false;
    }
    // A failed write returns with dirty_ still set, so a later Save() tries again.
    if (!Files::WriteAtomic(path_, text))
        return false;
    dirty_ = false;
    return true;
}

bool StoredSettings::HasKey(std::string_view key) const {
    return values_.contains(key);
}

std::optional<StoredSettings::Type> StoredSettings::TypeOf(std::string_view key) const {
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    // The variant lists its alternatives in the order of Type.
    return static_cast<Type>(found->second.index());
}

std::vector<std::string> StoredSettings::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_)
        keys.push_back(entry.first);
    return keys;
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t fallback) const {
    auto found = values_.find(key);
    // Types are not converted: for a key holding float 1, GetInt() returns the fallback. The other
    // getters follow the same rule.
    const int32_t* value = found == values_.end() ? nullptr : std::get_if<int32_t>(&found->second);
    return value ? *value : fallback;
}

float StoredSettings::GetFloat(std::string_view key, float fallback) const {
    auto found = values_.find(key);
    const float* value = found == values_.end() ? nullptr : std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view fallback) const {
    auto found = values_.find(key);
    const std::string* value =
        found == values_.end() ? nullptr : std::get_if<std::string>(&found->second);
    return value ? *value : std::string(fallback);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
    Store(key, value);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    // The file keeps one NaN, so memory does too: what is read after a reload is what was read
    // before it.
    Store(key, std::isnan(value) ? std::numeric_limits<float>::quiet_NaN() : value);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    // Refusing the text leaves any earlier value of the key in place.
    if (!IsValidUtf8(value)) {
        Log::Warning("A stored setting was refused: its text is not valid UTF-8.");
        return;
    }
    Store(key, std::string(value));
}

void StoredSettings::DeleteKey(std::string_view key) {
    auto found = values_.find(key);
    // Deleting an absent key must not set dirty_, or the next Save() would rewrite an unchanged
    // file.
    if (found == values_.end())
        return;
    values_.erase(found);
    dirty_ = true;
}

void StoredSettings::DeleteAll() {
    if (values_.empty())
        return;
    values_.clear();
    dirty_ = true;
}

void StoredSettings::LoadEntries(const nlohmann::json& root, bool mayChangeDisk) {
    // Collected first and logged at the end, because each warning also tells what became of the
    // file, and one copy serves all skipped entries.
    std::vector<std::pair<std::string, std::string>> skipped;
    for (const auto& [key, entry] : root.items()) {
        std::string why;
        if (auto value = ParseEntry<Value>(entry, why))
            values_.emplace(key, std::move(*value));
        else
            skipped.emplace_back(key, std::move(why));
    }
    if (skipped.empty())
        return;
    // The next save writes only what was understood, so the file as it was is kept first.
    const std::optional<std::filesystem::path> copy =
        mayChangeDisk ? Files::CopyAside(path_) : std::nullopt;
    const std::string kept = copy            ? "the file was kept as " + copy->string()
                             : mayChangeDisk ? "the file could not be copied aside"
                                             : "the file was left as it is";
    for (const auto& [key, why] : skipped)
        Log::WarningF("Stored setting \"{}\" in {} cannot be read ({}) and was skipped; {}.",
                      Printable(key), path_.string(), why, kept);
}

void StoredSettings::Store(std::string_view key, Value value) {
    // Keys end up in the JSON as strings too, so they have to meet the same rule as texts.
    if (!IsValidUtf8(key)) {
        Log::Warning("A stored setting was refused: its key is not valid UTF-8.");
        return;
    }
    auto found = values_.find(key);
    if (found == values_.end()) {
        // The map compares string views directly, so an owned string is built only when the key is
        // new.
        values_.emplace(std::string(key), std::move(value));
    } else if (!SameValue(found->second, value)) {
        found->second = std::move(value);
    } else {
        // An equal value returns before dirty_ is set, which lets callers store the same setting
        // repeatedly without causing a write.
        return;
    }
    dirty_ = true;
}

}  // namespace engine
