/*
 * Checks a store of ints, floats and texts kept in a JSON file: typed access, exact saving and
 * loading, and the treatment of damaged files. Changes stay in memory until Save(), and Load()
 * replaces what is in memory with what the file holds. Tests compare the store with a plain map
 * used as a model, or with the bytes on disk, and capture the log to check the warnings. A switch
 * that makes file writes fail shows whether Save() tried to write and what a broken save leaves
 * behind.
 */
#include "engine/StoredSettings.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace engine {
namespace {

using testing_support::TempDir;
using Type = StoredSettings::Type;
using Value = std::variant<int32_t, float, std::string>;
using Model = std::map<std::string, Value>;

// Everything a settings object holds, read back through its public getters.
Model Contents(const StoredSettings& settings) {
    Model contents;
    for (const std::string& key : settings.Keys()) {
        // TypeOf() returns an optional. It can be dereferenced here because the key comes from
        // Keys() and so has a type.
        switch (*settings.TypeOf(key)) {
            case Type::Int:
                contents[key] = settings.GetInt(key);
                break;
            case Type::Float:
                contents[key] = settings.GetFloat(key);
                break;
            case Type::Text:
                contents[key] = settings.GetString(key);
                break;
        }
    }
    return contents;
}

// Floats compare by bits (so -0 differs from 0), except that any NaN matches any NaN.
bool SameContents(const Model& a, const Model& b) {
    if (a.size() != b.size())
        return false;
    // Both maps are sorted by key, so equal maps meet the same key at each step. The size check
    // above keeps y from running past the end of b.
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
        // index() tells which type a value holds, so int 1 and float 1 count as different.
        if (x->first != y->first || x->second.index() != y->second.index())
            return false;
        // Floats need their own branch: the variant's == would call -0 and 0 equal and a NaN
        // different from itself.
        if (const float* f = std::get_if<float>(&x->second)) {
            float g = std::get<float>(y->second);
            if (std::bit_cast<uint32_t>(*f) != std::bit_cast<uint32_t>(g) &&
                !(std::isnan(*f) && std::isnan(g)))
                return false;
        } else if (x->second != y->second) {
            return false;
        }
    }
    return true;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // A failed ASSERT returns from this helper only; the test that called it is marked as failed
    // but goes on.
    ASSERT_TRUE(Files::WriteAtomic(path, bytes));
}

TEST(StoredSettings, EachKeyAnswersOnlyForItsOwnType) {
    // The name is only a label here, since this test neither loads nor saves.
    StoredSettings settings("unused.json");
    settings.SetInt("old_player", 1);
    settings.SetFloat("volume", 0.5f);
    settings.SetString("name", "Bolt");

    struct Case {
        const char* key;
        std::optional<Type> type;
        int32_t asInt;
        float asFloat;
        std::string asText;
    };
    // Each key is read through all three getters. The fallbacks -1 and "none" differ from the
    // stored values, so an answer shows whether it came from the store.
    for (const Case& c :
         {Case{"old_player", Type::Int, 1, -1.f, "none"},
          Case{"volume", Type::Float, -1, 0.5f, "none"}, Case{"name", Type::Text, -1, -1.f, "Bolt"},
          Case{"missing", std::nullopt, -1, -1.f, "none"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(settings.HasKey(c.key), c.type.has_value());
        EXPECT_EQ(settings.TypeOf(c.key), c.type);
        EXPECT_EQ(settings.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(settings.GetFloat(c.key, -1.f), c.asFloat);
        EXPECT_EQ(settings.GetString(c.key, "none"), c.asText);
    }
    // The fallbacks default to zero and empty.
    EXPECT_EQ(settings.GetInt("name"), 0);
    EXPECT_EQ(settings.GetFloat("old_player"), 0.f);
    EXPECT_EQ(settings.GetString("volume"), "");
}

TEST(StoredSettings, SettingAnotherTypeReplacesAndDeletingRemoves) {
    StoredSettings settings("unused.json");
    settings.SetInt("SOUND_ON", 1);
    settings.SetString("SOUND_ON", "yes");
    EXPECT_EQ(settings.TypeOf("SOUND_ON"), Type::Text);
    // The old int is gone rather than hidden: the fallback 7 comes back, not the 1 set earlier.
    EXPECT_EQ(settings.GetInt("SOUND_ON", 7), 7);
    EXPECT_EQ(settings.Keys(), std::vector<std::string>{"SOUND_ON"});

    settings.SetFloat("volume", 1.f);
    settings.SetInt("tut_first_merge", 1);
    settings.DeleteKey("SOUND_ON");
    settings.DeleteKey("never_set");
    // Keys come back sorted, not in the order of setting: "volume" was set first but is listed
    // last.
    EXPECT_EQ(settings.Keys(), (std::vector<std::string>{"tut_first_merge", "volume"}));
    settings.DeleteAll();
    EXPECT_TRUE(settings.Keys().empty());
    EXPECT_FALSE(settings.HasKey("volume"));
}

TEST(StoredSettings, KeysAndTextsThatAreNotUtf8AreRefusedWithAWarning) {
    StoredSettings settings("unused.json");
    settings.SetString("name", "before");
    // A stray byte, an overlong '/', a lone surrogate, a cut-off sequence, beyond U+10FFFF.
    for (const char* bad : {"\xff", "\xc0\xaf", "\xed\xa0\x80", "ok\xe2\x82", "\xf4\x90\x80\x80"}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        // A new capture for each bad string, so the count covers just the two calls below: one
        // refuses the string as a key, the other as a text.
        LogCapture capture;
        settings.SetInt(bad, 1);
        settings.SetString("name", bad);
        EXPECT_EQ(capture.Messages(LogLevel::Warning).size(), 2u);
    }
    EXPECT_EQ(settings.Keys(), std::vector<std::string>{"name"});
    // A refused write leaves the earlier value in place instead of clearing it.
    EXPECT_EQ(settings.GetString("name"), "before");
}

// Awkward but valid key: empty, quotes, escapes, NUL, control bytes, every UTF-8 length.
const std::vector<std::string> kAwkwardKeys = {
    "",
    "\"",
    "\\",
    "\"quoted\"",
    std::string("nul\0inside", 10),
    "\n\t\x01\x7f",
    "/",
    "é",
    "中文",
    "😀",
    "\xf4\x8f\xbf\xbf",
    "a.b[0]",
    "int",
    "float",
    "text",
    "{\"int\": 1}",
};

// Values that a conversion to text and back easily changes: signed zeros, the smallest and largest
// subnormals, the limits, and fractions without an exact binary form. 16777217 is 2^24 + 1, which
// a float cannot hold, so it is stored as a neighbour. Infinities and NaN have no number form in
// JSON.
const std::vector<float> kEdgeFloats = {
    0.f,
    -0.f,
    std::numeric_limits<float>::denorm_min(),
    -std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::min(),
    std::nextafter(std::numeric_limits<float>::min(), 0.f),
    std::numeric_limits<float>::max(),
    std::numeric_limits<float>::lowest(),
    std::numeric_limits<float>::epsilon(),
    0.1f,
    1.f / 3.f,
    16777217.f,
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
};

const std::vector<int32_t> kEdgeInts = {0, 1, -1, std::numeric_limits<int32_t>::max(),
                                        std::numeric_limits<int32_t>::min()};

// Makes pseudo-random keys and values. The sequence of std::mt19937 is fixed by the C++ standard,
// so the same seed repeats the same changes and a failing round can be reproduced.
class Generator {
public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    // Gives 0 to bound - 1. The bound must not be 0, as the remainder would then be undefined.
    uint32_t Below(uint32_t bound) { return random_() % bound; }

    // Between 0 and 11 code points, so empty texts occur too.
    std::string Text() {
        std::string text;
        for (uint32_t n = Below(12); n > 0; --n)
            AppendUtf8(text, CodePoint());
        return text;
    }
    // One key in three comes from the short awkward list. That makes repeats likely, so existing
    // keys get overwritten, retyped and deleted.
    std::string Key() { return Below(3) == 0 ? kAwkwardKeys[Below(kAwkwardKeys.size())] : Text(); }
    int32_t Int() {
        return Below(3) == 0 ? kEdgeInts[Below(kEdgeInts.size())] : static_cast<int32_t>(random_());
    }
    // Half the draws are edge values. The rest are raw 32-bit patterns, which reach subnormals,
    // infinities and NaNs as well as ordinary numbers.
    float Float() {
        if (Below(2) == 0)
            return kEdgeFloats[Below(kEdgeFloats.size())];
        return std::bit_cast<float>(static_cast<uint32_t>(random_()));  // NaNs with payloads too
    }

private:
    // Mostly ASCII (quotes and control bytes included), then every wider range.
    uint32_t CodePoint() {
        // The four cases are equally likely and match the four UTF-8 lengths, from one byte to
        // four.
        switch (Below(4)) {
            case 0:
                return Below(0x80);
            case 1:
                return 0x80 + Below(0x800 - 0x80);
            case 2: {
                uint32_t code = 0x800 + Below(0x10000 - 0x800);
                // Surrogates have no valid UTF-8 form. They are swapped for U+FFFD, because the
                // store would refuse such a text while the model kept it, and the two would drift
                // apart.
                return code >= 0xD800 && code <= 0xDFFF ? 0xFFFD : code;
            }
            default:
                return 0x10000 + Below(0x110000 - 0x10000);
        }
    }
    // Splits the code point into groups of six bits behind a lead byte that tells the length.
    // U+00E9 is below 0x800, so it gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. Surrogates must
    // be kept out by the caller.
    static void AppendUtf8(std::string& out, uint32_t code) {
        auto put = [&](uint32_t byte) { out.push_back(static_cast<char>(byte)); };
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            put(0xC0 | (code >> 6));
            put(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            put(0xE0 | (code >> 12));
            put(0x80 | ((code >> 6) & 0x3F));
            put(0x80 | (code & 0x3F));
        } else {
            put(0xF0 | (code >> 18));
            put(0x80 | ((code >> 12) & 0x3F));
            put(0x80 | ((code >> 6) & 0x3F));
            put(0x80 | (code & 0x3F));
        }
    }

    std::mt19937 random_;
};

TEST(StoredSettings, RandomChangesSurviveSaveAndLoadExactly) {
    TempDir dir;
    const auto path = dir / "settings.json";
    Generator generate(20240611);
    // Lives through all rounds and receives the same changes as the settings, so it tells what the
    // file should hold after each save.
    Model model;
    // Each round changes the settings loaded by the previous one, so keys already in the file
    // get overwritten, retyped and deleted too.
    for (int round = 0; round < 30; ++round) {
        StoredSettings settings(path);
        // In the first round there is no file yet, and Load() still succeeds with empty settings.
        ASSERT_TRUE(settings.Load());
        for (int change = 0; change < 40; ++change) {
            std::string key = generate.Key();
            // Of eight cases, two each set an int, a float or a text, and one deletes. The last
            // mostly does nothing, and clears everything once in 20 times, which is about once in
            // 160 changes.
            switch (generate.Below(8)) {
                case 0:
                case 1:
                    model[key] = generate.Int();
                    settings.SetInt(key, std::get<int32_t>(model[key]));
                    break;
                case 2:
                case 3:
                    model[key] = generate.Float();
                    settings.SetFloat(key, std::get<float>(model[key]));
                    break;
                case 4:
                case 5:
                    model[key] = generate.Text();
                    settings.SetString(key, std::get<std::string>(model[key]));
                    break;
                case 6:
                    model.erase(key);
                    settings.DeleteKey(key);
                    break;
                default:
                    if (generate.Below(20) == 0) {
                        model.clear();
                        settings.DeleteAll();
                    }
                    break;
            }
        }
        // Comparing before the save separates a fault in changing the settings from one in writing
        // or reading the file.
        ASSERT_TRUE(SameContents(Contents(settings), model)) << "round " << round;
        ASSERT_TRUE(settings.Save());

        StoredSettings reloaded(path);
        LogCapture capture;
        ASSERT_TRUE(reloaded.Load());
        ASSERT_TRUE(SameContents(Contents(reloaded), model)) << "round " << round;
        // A file written by Save() must load without any log line, so no key or value here may
        // count as damaged.
        ASSERT_TRUE(capture.Lines().empty());
    }
}

TEST(StoredSettings, ReadsTheDocumentedFileFormat) {
    TempDir dir;
    const auto path = dir / "settings.json";
    // Each key maps to an object with one member, whose name gives the type. A float may be
    // written as a whole number, an infinity is a quoted text, escapes are decoded, and the empty
    // key is valid.
    WriteFile(path, R"({
        "old_player": {"int": 1},
        "SOUND_ON": {"int": -2147483648},
        "volume": {"float": 0.5},
        "whole": {"float": 2},
        "far": {"float": "-inf"},
        "name": {"text": "Bolt \"the\" \u00e9"},
        "": {"text": ""}
    })");
    StoredSettings settings(path);
    ASSERT_TRUE(settings.Load());
    EXPECT_TRUE(
        SameContents(Contents(settings), Model{{"old_player", 1},
                                               {"SOUND_ON", std::numeric_limits<int32_t>::min()},
                                               {"volume", 0.5f},
                                               {"whole", 2.f},
                                               {"far", -std::numeric_limits<float>::infinity()},
                                               {"name", "Bolt \"the\" é"},
                                               {"", ""}}));
}

TEST(StoredSettings, MissingFileGivesEmptySettingsWithoutAWarning) {
    TempDir dir;
    StoredSettings settings(dir / "settings.json");
    // Set before loading to show that Load() drops values that were not saved, even when there is
    // no file to replace them.
    settings.SetInt("unsaved", 1);
    LogCapture capture;
    EXPECT_TRUE(settings.Load());
    EXPECT_TRUE(settings.Keys().empty());
    EXPECT_TRUE(capture.Lines().empty());
    // Loading does not create the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
}

TEST(StoredSettings, UnreadableFileIsSetAsideWithOneWarningAndEmptySettings) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each text fails as a whole, so no single entry can be saved from it. In the invalid UTF-8
    // case, 0xC3 opens a two-byte sequence but 0x28 cannot continue one.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not JSON", "old_player=1"},
        {"truncated", R"({"old_player": {"int": 1}, "volume": {"flo)"},
        {"trailing garbage", R"({"a": {"int": 1}} x)"},
        {"not an object", R"([{"int": 1}])"},
        {"invalid UTF-8", "{\"a\": {\"text\": \"\xc3\x28\"}}"},
        {"lone surrogate escape", R"({"a": {"text": "\ud800"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto path = dir / "settings.json";
        WriteFile(path, c.bytes);
        StoredSettings settings(path);
        LogCapture capture;

        EXPECT_FALSE(settings.Load());
        EXPECT_TRUE(settings.Keys().empty());
        const std::string aside = path.string() + ".corrupt";
        // The file is moved, not rewritten: the bytes under the new name are the original ones,
        // and the old path is free.
        EXPECT_EQ(Files::Read(aside), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(path));
        const std::string warning = "Stored settings file " + path.string() +
                                    " could not be read; it was set aside as " + aside +
                                    " and the game starts with empty settings.";
        // Comparing the full list also shows that nothing else was logged.
        EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{{LogLevel::Warning, warning}}));
    }
}

TEST(StoredSettings, AnEntryThatCannotBeReadIsSkippedByNameAndTheRestIsKept) {
    // All of these are valid JSON but not valid settings. 2147483648 and -2147483649 lie one
    // beyond the int32 limits, and 3.5e38 is above the largest float, about 3.4e38. A quoted
    // number is refused, although infinities are written in quotes.
    const std::vector<std::pair<const char*, std::string>> entries = {
        {"bare value", "1"},
        {"no type", "{}"},
        {"two types", R"({"int": 1, "text": "1"})"},
        {"unknown type", R"({"bool": true})"},
        {"int with a fraction", R"({"int": 1.5})"},
        {"int too large", R"({"int": 2147483648})"},
        {"int too small", R"({"int": -2147483649})"},
        {"float too large", R"({"float": 3.5e38})"},
        {"float as text", R"({"float": "0.5"})"},
        {"text as number", R"({"text": 5})"},
    };
    for (const auto& [what, entry] : entries) {
        SCOPED_TRACE(what);
        TempDir dir;
        const auto path = dir / "settings.json";
        // The bad entry stands between two good ones, so keeping "volume" shows that reading goes
        // on after it. Its key contains a line break, which the warning has to show as an escape.
        const std::string bytes =
            R"({"old_player": {"int": 1}, "bad\nkey": )" + entry + R"(, "volume": {"float": 0.5}})";
        WriteFile(path, bytes);
        StoredSettings settings(path);
        LogCapture capture;

        // Unlike a file that cannot be parsed, this one counts as loaded. It stays where it is,
        // and the .corrupt file is a copy that keeps the skipped entry from being lost at the next
        // save.
        EXPECT_TRUE(settings.Load());
        EXPECT_EQ(settings.Keys(), (std::vector<std::string>{"old_player", "volume"}));
        EXPECT_EQ(settings.GetInt("old_player"), 1);
        EXPECT_EQ(Files::Read(path), bytes) << "left in place";
        EXPECT_EQ(Files::Read(path.string() + ".corrupt"), bytes) << "and copied aside";
        const auto warnings = capture.Messages(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // The reason in the brackets depends on the entry, so just the start and the end of the
        // message are compared.
        EXPECT_THAT(warnings[0], testing::StartsWith("Stored setting \"bad\\nkey\" in " +
                                                     path.string() + " cannot be read ("));
        EXPECT_THAT(warnings[0],
                    testing::EndsWith("the file was kept as " + path.string() + ".corrupt."));
    }
}

TEST(StoredSettings, AFolderOrFifoInTheFilesPlaceIsLeftAloneAndNeverWritten) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // Opening a FIFO for reading normally blocks until a writer appears, so a Load() that simply
    // opened it could hang.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // A link to nothing: a check that follows links reports that no file exists, yet it must not
    // be treated like a first start.
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    for (const char* name : {"folder", "fifo", "dangling"}) {
        SCOPED_TRACE(name);
        const auto path = dir / name;
        StoredSettings settings(path);
        LogCapture capture;
        EXPECT_FALSE(settings.Load());
        EXPECT_EQ(capture.Messages(LogLevel::Warning).size(), 1u);
        settings.SetInt("old_player", 1);
        // There is a change to write, but after such a load Save() refuses, so the thing in the
        // file's place is not replaced.
        EXPECT_FALSE(settings.Save());
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".corrupt"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
    // Nothing was written through the dangling link either.
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

TEST(StoredSettings, LeftoversOfAnInterruptedSaveAreRemovedOnLoad) {
    TempDir dir;
    const auto path = dir / "settings.json";
    // Temporary files are recognised by the settings file's name followed by ".tmp-", whatever
    // comes after. The third file starts with another name and has to stay.
    WriteFile(dir / "settings.json.tmp-123-0", "half");
    WriteFile(dir / "settings.json.tmp-Ab3xYz", "half");
    WriteFile(dir / "other.json.tmp-Ab3xYz", "not ours");
    StoredSettings settings(path);
    // The settings file itself does not exist here; the leftovers are removed all the same.
    EXPECT_TRUE(settings.Load());
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp-123-0"));
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp-Ab3xYz"));
    EXPECT_TRUE(std::filesystem::exists(dir / "other.json.tmp-Ab3xYz"));
}

TEST(StoredSettings, GameGoesOnAfterASetAsideFile) {
    TempDir dir;
    const auto path = dir / "settings.json";
    WriteFile(path, "garbage");
    StoredSettings settings(path);
    ASSERT_FALSE(settings.Load());
    settings.SetInt("old_player", 1);
    // The damaged file was moved away, so its path is free and saving works again, unlike with a
    // folder or FIFO in its place.
    ASSERT_TRUE(settings.Save());

    StoredSettings reloaded(path);
    LogCapture capture;
    EXPECT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("old_player"), 1);
    EXPECT_TRUE(capture.Lines().empty());
    // The later save and load leave the set-aside bytes untouched.
    EXPECT_EQ(Files::Read(path.string() + ".corrupt"), "garbage");
}

// While writes are made to fail, Save() reports whether it tried to write at all.
class FailingWrites {
public:
    // The switch is static and affects file writes everywhere, so it is tied to a scope: the
    // destructor resets it even if a failed ASSERT leaves the test early. Nesting two of these
    // would turn it off when the inner one ends.
    FailingWrites() { Files::SetFailBeforeRenameForTests(true); }
    ~FailingWrites() { Files::SetFailBeforeRenameForTests(false); }
};

TEST(StoredSettings, SaveWritesOnlyWhenSomethingChanged) {
    TempDir dir;
    const auto path = dir / "settings.json";
    WriteFile(path, R"({"volume": {"float": 0.0}, "old_player": {"int": 1}})");
    StoredSettings settings(path);
    ASSERT_TRUE(settings.Load());
    {
        FailingWrites failing;
        LogCapture capture;
        // Nothing, or the same values again (bit for bit), or deleting what is not there.
        EXPECT_TRUE(settings.Save());
        settings.SetFloat("volume", 0.f);
        settings.SetInt("old_player", 1);
        settings.DeleteKey("never_set");
        // Writes fail in this block, so true means that Save() found nothing to write.
        EXPECT_TRUE(settings.Save());
        EXPECT_TRUE(capture.Lines().empty());

        // -0 is a different float from 0 and must reach the file.
        settings.SetFloat("volume", -0.f);
        // As numbers, -0 and 0 compare equal, so a check for changes by == would miss this one and
        // Save() would return true.
        EXPECT_FALSE(settings.Save());
        EXPECT_EQ(capture.Messages(LogLevel::Warning).size(), 1u);
    }
    // A failed save keeps the changes for the next one.
    settings.SetInt("old_player", 2);
    ASSERT_TRUE(settings.Save());
    StoredSettings reloaded(path);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("old_player"), 2);
    {
        FailingWrites failing;
        // After the successful save nothing is pending, so Save() returns true without touching
        // the disk.
        EXPECT_TRUE(settings.Save());
        StoredSettings empty(dir / "other.json");
        // Clearing a store that is already empty is no change, and no file appears for it.
        empty.DeleteAll();
        EXPECT_TRUE(empty.Save());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "other.json"));
}

TEST(StoredSettings, InterruptedSaveKeepsThePreviousFile) {
    TempDir dir;
    const auto path = dir / "settings.json";
    StoredSettings settings(path);
    settings.SetInt("old_player", 1);
    ASSERT_TRUE(settings.Save());
    const auto before = Files::Read(path);

    settings.SetInt("old_player", 2);
    settings.SetString("name", "Bolt");
    {
        FailingWrites failing;
        // The write is broken off before the rename that would put the new content in place, so
        // the file keeps its old bytes.
        EXPECT_FALSE(settings.Save());
    }
    EXPECT_EQ(Files::Read(path), before);
    StoredSettings reloaded(path);
    ASSERT_TRUE(reloaded.Load());
    // Neither change from the failed save reached the file: the int has its old value and the new
    // key is absent.
    EXPECT_EQ(reloaded.GetInt("old_player"), 1);
    EXPECT_FALSE(reloaded.HasKey("name"));
}

}  // namespace
}  // namespace engine
