#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The per-install key-value store for small flags and preferences ("old_player", "SOUND_ON",
// the volume, the player's name). Not thread-safe: use it from the game thread.
//
// Every key holds exactly one value: a 32-bit int, a 32-bit float or a text. Keys and texts
// must be valid UTF-8; Set calls with anything else are refused with a warning. Floats come
// back bit for bit after a save and a load, infinities too; every NaN is kept as one quiet NaN.
//
// Changes stay in memory until Save(), which writes the whole file atomically, and only when
// something changed since the last load or save. Load() of a missing file gives empty
// settings. An entry that cannot be read is skipped with a warning naming its key, and the
// file is first copied aside (see Files::CopyAside) so the next save loses nothing; a file
// that is not a JSON object is set aside (see Files::SetAside) with one warning, and the
// settings start empty. A folder, FIFO or link to nothing in the file's place is left alone:
// one warning, empty settings, and Save() refuses to write there. Leftover temporary files
// of an interrupted save are removed by Load().
//
// The file is one JSON object with an entry per key, each naming its type:
//   {"old_player": {"int": 1}, "volume": {"float": 0.5}, "far": {"float": "-inf"},
//    "name": {"text": "Bolt"}}
class StoredSettings {
public:
    // The type of value a key holds.
    enum class Type { Int, Float, Text };

    // Settings kept in this file (e.g. "<config folder>/settings.json"); empty until Load().
    explicit StoredSettings(std::filesystem::path path);

    // Replaces memory with the file's content; false when the file was unreadable as a whole.
    bool Load();
    // The same, but changes nothing on disk (no file set aside, copied or removed), for a look
    // at the settings that must leave them as they are.
    bool LoadReadOnly();
    // Writes the file when something changed; false (changes kept) when writing failed or the
    // path was refused by Load().
    bool Save();

    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    // The type of the key's value; empty when the key holds none.
    std::optional<Type> TypeOf(std::string_view key) const;
    // Every key that holds a value, in byte order.
    std::vector<std::string> Keys() const;

    // The key's int; the fallback when it is missing or holds another type.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    // The key's float; the fallback when it is missing or holds another type.
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    // The key's text; the fallback when it is missing or holds another type.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;

    // Stores an int, replacing any value of the key.
    void SetInt(std::string_view key, int32_t value);
    // Stores a float, replacing any value of the key.
    void SetFloat(std::string_view key, float value);
    // Stores a text, replacing any value of the key.
    void SetString(std::string_view key, std::string_view value);

    // Removes the key's value; unknown keys are ignored.
    void DeleteKey(std::string_view key);
    // Removes every value.
    void DeleteAll();

    // The file the settings live in.
    const std::filesystem::path& Path() const { return path_; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    void Store(std::string_view key, Value value);
    // Load() and LoadReadOnly().
    bool Load(bool mayChangeDisk);
    // Takes every readable entry of the file's JSON object, warning about the others.
    void LoadEntries(const nlohmann::json& root, bool mayChangeDisk);

    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    // True when memory differs from what was last loaded or saved, so Save() can be called
    // often at no cost.
    bool dirty_ = false;
    // Load() found something other than a file at the path; nothing is written there.
    bool refused_ = false;
};

}  // namespace engine
