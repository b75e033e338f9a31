// Feeds arbitrary bytes to the stored settings as their file. Whatever the bytes, loading must
// not crash; an unreadable file must be set aside unchanged; a readable one must come back
// the same after a save and a reload.

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>

namespace {

using engine::StoredSettings;
using Value = std::variant<int32_t, uint32_t, std::string>;  // uint32_t holds float bits
using Snapshot = std::map<std::string, Value>;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "stored_settings_fuzz: %s\n", what);
        std::abort();
    }
}

Snapshot Take(const StoredSettings& settings) {
    Snapshot snapshot;
    for (const std::string& key : settings.Keys()) {
        switch (*settings.TypeOf(key)) {
            case StoredSettings::Type::Int:
                snapshot[key] = settings.GetInt(key);
                break;
            case StoredSettings::Type::Float:
                snapshot[key] = std::bit_cast<uint32_t>(settings.GetFloat(key));
                break;
            case StoredSettings::Type::Text:
                snapshot[key] = settings.GetString(key);
                break;
        }
    }
    return snapshot;
}

// One folder for the whole run, emptied before each input and removed at exit.
struct RunFolder {
    RunFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fuzzbolt-fuzz-XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr, "cannot create a temporary folder");
        path = pattern;
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path& Folder() {
    static const RunFolder folder;
    return folder.path;
}

void EmptyFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        std::filesystem::remove_all(entry.path());
}

}  // namespace

extern "C" const char* const* FuzzSeeds(size_t* count) {
    static const char* const seeds[] = {
        "{}",
        R"({"old_player": {"int": 1}, "SOUND_ON": {"int": 0}, "tut_first_merge": {"int": -7}})",
        R"({"volume": {"float": 0.800000011920929}, "zero": {"float": -0.0}})",
        R"({"tiny": {"float": 1.401298464324817e-45}, "big": {"float": 3.4028234663852886e+38}})",
        R"({"up": {"float": "inf"}, "down": {"float": "-inf"}, "odd": {"float": "nan"}})",
        R"({"name": {"text": "Bolt \u00e9\u4e2d\ud83d\ude00"}, "": {"text": "\"\\\n\u0000"}})",
        R"({"min": {"int": -2147483648}, "max": {"int": 2147483647}})",
        "{\n  \"a\": {\n    \"text\": \"x\"\n  },\n  \"b\": {\n    \"float\": 1e-40\n  }\n}\n",
        R"({"old_player": {"int": 1}, "SOUND_ON": {"bool": true}, "volume": {"int": 0.5}})",
    };
    *count = std::size(seeds);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEnabled(false);
    EmptyFolder();
    const std::filesystem::path path = Folder() / "settings.json";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        // A plain write: syncing it to disk would only slow the run down.
        std::ofstream file(path, std::ios::binary);
        file << bytes;
        Check(file.good(), "cannot write the input");
    }

    StoredSettings settings(path);
    if (!settings.Load()) {
        Check(settings.Keys().empty(), "settings not empty after an unreadable file");
        Check(!std::filesystem::exists(path), "unreadable file was not moved");
        Check(engine::Files::Read(path.string() + ".corrupt") == bytes,
              "set-aside file differs from the input");
        return 0;
    }

    // Entries that could not be read were skipped, and the file was first copied aside.
    const auto copy = engine::Files::Read(path.string() + ".corrupt");
    Check(!copy || *copy == bytes, "the copy kept aside differs from the input");
    Check(engine::Files::Read(path) == bytes, "a readable file was changed by loading it");

    // Reads of each type on keys the seeds use, whatever type they hold.
    for (const char* key : {"old_player", "SOUND_ON", "volume", "name", ""}) {
        int32_t number = settings.GetInt(key, 5);
        float real = settings.GetFloat(key, 0.5f);
        std::string text = settings.GetString(key, "none");
        bool typed = settings.TypeOf(key).has_value();
        Check(typed == settings.HasKey(key), "TypeOf and HasKey disagree");
        Check(typed || (number == 5 && real == 0.5f && text == "none"),
              "missing key did not give the fallbacks");
    }

    settings.SetInt("fuzz_marker", 1);
    Snapshot expected = Take(settings);
    Check(settings.Save(), "save failed");
    StoredSettings reloaded(path);
    Check(reloaded.Load(), "saved file could not be read back");
    Check(Take(reloaded) == expected, "reloaded settings differ from the saved ones");
    return 0;
}
