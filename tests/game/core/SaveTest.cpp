/*
 * Tests of the saved game, from the bytes of one record up to the loading, mending and writing of
 * the file on disk. The format tests work on GameSaveFile and GameSaveFileExtend alone: a record
 * becomes JSON text, the text is wrapped in a binary stream, and both steps are run backwards. The
 * holder tests build a SaveWorld, put bytes at its save path, and then call SaveLoad::SaveFile(),
 * whose first call in a world does the loading. That order matters: the file, settings or flag
 * must be in place before the first call. Results are checked through the returned record, the
 * files on disk and the captured log lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/StoredSettings.h"
#include "game/core/GameSaveFile.h"
#include "game/core/GameSaveFileExtend.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/GameFormula.h"
#include "support/HeadlessWorld.h"

namespace {

using namespace std::string_literals;
using engine::LogLevel;
using Kelm::GameSaveFile;
using Kelm::GameSaveFileExtend;
using Kelm::SaveLoad;
using testing_support::HeadlessWorld;

// The exact text of a default record, including key order and the absence of spaces. The board
// holds 45 digits, which brings the text to 125 bytes; DefaultFileFixture spells that length as
// 0x7D, so a changed default means changing both.
const std::string kDefaultJson =
    R"({"curGameLevel":0,"gold":0,"boughtFuzzle":1,"boughtTinbolt":1,)"
    R"("player_board":"000000001000000000000000000000000000000000000"})";

// What the stream writer must produce for the default record, spelled out byte by byte.
std::string DefaultFileFixture() {
    // The header record takes 17 bytes (one tag and four little-endian 32-bit numbers), and the
    // string record's tag and id take 5 more. The length therefore starts at offset 22 and the
    // text at 23. With 125 bytes of text and the closing 0x0B the whole file is 149 bytes.
    const unsigned char head[] = {
        0x00,                    // header record
        0x01, 0x00, 0x00, 0x00,  // root id 1
        0xFF, 0xFF, 0xFF, 0xFF,  // header id -1
        0x01, 0x00, 0x00, 0x00,  // major version 1
        0x00, 0x00, 0x00, 0x00,  // minor version 0
        0x06,                    // string object record
        0x01, 0x00, 0x00, 0x00,  // object id 1
        0x7D,                    // 125 bytes of text
    };
    // The head is copied through iterators because it contains zero bytes; building the string
    // from a plain character pointer would stop at the first one.
    return std::string(std::begin(head), std::end(head)) + kDefaultJson + '\x0B';
}

// The stream for a text whose length fits one 7-bit group.
std::string SmallStream(const std::string& text) {
    // The encoder picks the number of length groups itself, so longer texts go through here as
    // well; the oversize test passes one of kMaxFileBytes characters.
    return GameSaveFileExtend::EncodeStream(text);
}

// Replaces whatever the path held and creates missing parent folders. The stream is flushed and
// closed when it leaves scope, so the bytes are on disk before the caller's next line.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// A world with the two champion lines, as the game database brings them.
struct SaveWorld {
    // Builds the smallest database the save code needs: one enemy board, so just level index 0
    // exists, and two origins whose trees run from the _1 champion to the _2 champion. The fresh
    // install test relies on init_champion being the _1 asset.
    SaveWorld() {
        engine::World& world = headless.World();
        auto& database = world.CreateAsset<GameDatabase>("GameDatabase");
        database.glds = {"000000001000000000000000000000000000000000000"};
        for (const char* name : {"Fuzzle", "Tinbolt"}) {
            auto& first = world.CreateAsset<ChampionData>(std::string(name) + "_1");
            auto& second = world.CreateAsset<ChampionData>(std::string(name) + "_2");
            auto& origin = world.CreateAsset<ChampionOrigin>(name);
            // The list is still empty for Fuzzle and holds one entry for Tinbolt, so they get uid
            // 0 and 1 in the order of their places in championOrigins.
            origin.uid = database.championOrigins.empty() ? "0" : "1";
            origin.init_champion = first;
            origin.upgradeTree = {engine::Ref<ChampionData>(first),
                                  engine::Ref<ChampionData>(second)};
            database.championOrigins.push_back(engine::Ref<ChampionOrigin>(origin));
        }
    }
    std::filesystem::path SavePath() {
        return headless.World().PersistentDataPath() / "gamesave.gd";
    }
    std::filesystem::path CorruptPath() { return SavePath().string() + ".corrupt"; }
    // Where the settings live; reading them would load them, so this is the path alone.
    std::filesystem::path SettingsPath() { return headless.DataDir() / "config" / "settings.json"; }
    engine::StoredSettings& Settings() { return headless.World().Settings(); }
    void MarkOldPlayer() { Settings().SetInt("old_player", 1); }
    // The record the file on disk holds now.
    GameSaveFile OnDisk() {
        // Decodes the file independently of SaveLoad, so it shows what was really written and
        // neither loads nor changes the record in memory. A missing or unreadable file fails the
        // test through EXPECT, and the fallbacks then let the function go on to return a record
        // instead of dereferencing an empty optional.
        GameSaveFile record;
        std::string error;
        auto bytes = engine::Files::Read(SavePath());
        EXPECT_TRUE(bytes.has_value());
        auto text = GameSaveFileExtend::DecodeStream(bytes.value_or(""), error);
        EXPECT_TRUE(text.has_value()) << error;
        EXPECT_TRUE(record.FromJson(text.value_or("{}"), error)) << error;
        return record;
    }
    ChampionData& Champion(const std::string& name) {
        for (ChampionData* data : headless.World().FindAllObjectsOfType<ChampionData>())
            if (data->GetName() == name)
                return *data;
        // A misspelt name ends the test with an exception, which GoogleTest reports as a failure;
        // there is no champion a reference could be returned to.
        throw std::runtime_error("no champion " + name);
    }

    HeadlessWorld headless;
};

GameSaveFile Defaults() {
    return GameSaveFile{};
}

// Pins writer and reader to fixed bytes separately. A round trip alone would still pass if both
// sides changed in the same way, while existing save files would stop loading.
TEST(SaveFormat, DefaultRecordIsWrittenByteForByteAsTheFixture) {
    EXPECT_EQ(Defaults().ToJson(), kDefaultJson);
    EXPECT_EQ(GameSaveFileExtend::EncodeStream(kDefaultJson), DefaultFileFixture());
    std::string error;
    // DecodeStream returns an optional, and an empty one never equals a string, so a refused
    // stream fails here without a separate check.
    EXPECT_EQ(GameSaveFileExtend::DecodeStream(DefaultFileFixture(), error), kDefaultJson);
}

TEST(SaveFormat, TextLengthsTakeOneTwoOrThreeSevenBitGroups) {
    struct Case {
        std::size_t length;
        std::string groups;
    };
    // Each byte carries seven bits, lowest group first, and its top bit says another byte follows.
    // For 300, the low seven bits are 0x2C, written as 0xAC with the top bit set, and the
    // remaining 300 / 128 = 2 follows as 0x02. The lengths sit on both sides of the steps at 128
    // and 16384. The zero case needs the s suffix, since a plain literal would give an empty
    // string.
    const Case cases[] = {
        {0, "\x00"s},
        {127, "\x7F"},
        {128, "\x80\x01"},
        {300, "\xAC\x02"},
        {16383, "\xFF\x7F"},
        {16384, "\x80\x80\x01"},
        {1024 * 1024, "\x80\x80\x40"},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        const std::string bytes = GameSaveFileExtend::EncodeStream(text);
        // Offset 22 is where the length begins, after 17 header bytes and the 5 bytes of record
        // tag and object id. The size check then allows just the groups, the text and one end
        // byte.
        EXPECT_EQ(bytes.substr(22, c.groups.size()), c.groups) << c.length;
        EXPECT_EQ(bytes.size(), 22 + c.groups.size() + c.length + 1) << c.length;
        std::string error;
        EXPECT_EQ(GameSaveFileExtend::DecodeStream(bytes, error), text) << c.length << error;
    }
}

TEST(SaveFormat, RandomRecordsComeBackEqualAfterWriteAndRead) {
    // The fixed seed makes a failure repeatable. The values are drawn with a plain remainder
    // because the engine's sequence is set by the C++ standard, whereas the standard distributions
    // may differ between libraries.
    std::mt19937_64 random(20240611);
    const std::vector<std::int64_t> golds = {0, 1, std::numeric_limits<std::int64_t>::max()};
    const std::vector<int> levels = {0, 1, GameFormula::maxGameLevel};
    const std::vector<int> boughts = {1, 2, GameFormula::maxGrowingBoughtUnit};
    // Characters a JSON writer must escape, and multi-byte UTF-8.
    const std::vector<std::string> pieces = {
        "0",  "1",    "9",    "\"",       "\\",           "/",
        "\n", "\x01", "\x7F", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
    for (int round = 0; round < 300; ++round) {
        GameSaveFile record;
        const auto pick = [&](const auto& values) { return values[random() % values.size()]; };
        // Both ends are included. The span is computed as an unsigned 64-bit number so that adding
        // 1 cannot overflow the signed type, even for the gold range that reaches almost to its
        // maximum.
        const auto upTo = [&](auto low, auto high) {
            return static_cast<decltype(high)>(
                low + static_cast<decltype(high)>(random() %
                                                  (static_cast<std::uint64_t>(high - low) + 1)));
        };
        // The round number modulo 4 decides which field gets an edge value: 0 the level, 1 the
        // gold, 2 boughtTinbolt, and 3 none. Edge values are picked on purpose because a spread
        // draw over such wide ranges would hardly ever hit them.
        record.curGameLevel = round % 4 == 0 ? pick(levels) : upTo(0, GameFormula::maxGameLevel);
        record.SetGold(round % 4 == 1
                           ? pick(golds)
                           : upTo(std::int64_t{0}, std::numeric_limits<std::int64_t>::max() - 1));
        record.boughtFuzzle = upTo(1, GameFormula::maxGrowingBoughtUnit);
        record.boughtTinbolt = round % 4 == 2 ? pick(boughts) : upTo(1, 100);
        record.player_board.clear();
        // Up to about 20000 bytes, so all three length sizes come up.
        const std::size_t length = round % 10 == 0 ? random() % 8000 : random() % 60;
        // Whole pieces are appended, so a multi-byte character is never split and the text stays
        // valid UTF-8. The board may end up to three bytes past the chosen length, when a
        // four-byte piece is added one byte short of it.
        while (record.player_board.size() < length)
            record.player_board += pick(pieces);

        std::string error;
        const auto text = GameSaveFileExtend::DecodeStream(
            GameSaveFileExtend::EncodeStream(record.ToJson()), error);
        ASSERT_TRUE(text.has_value()) << error;
        GameSaveFile read;
        ASSERT_TRUE(read.FromJson(*text, error)) << error;
        EXPECT_EQ(read, record) << *text;
    }
}

TEST(SaveFormat, ValuesAreHeldToWhatTheGameCanPlayAndEachMendIsNamed) {
    constexpr auto kTopGold = std::numeric_limits<std::int64_t>::max();
    constexpr int kTopLevel = GameFormula::maxGameLevel;
    constexpr int kTopBought = GameFormula::maxGrowingBoughtUnit;
    struct Case {
        const char* json;
        GameSaveFile expected;
        // The order is that of the record's fields, not of the keys in the JSON: the row with gold
        // before curGameLevel still expects curGameLevel first.
        std::vector<std::string> mendedFields;  // the fields named by the repairs, in order
    };
    // Starts from the defaults and applies the given change, so each row states just the fields
    // that should differ and the comparison still covers the whole record.
    const auto with = [](auto change) {
        GameSaveFile record;
        change(record);
        return record;
    };
    // The limit rows come in pairs: 12327 is accepted silently and 12328 is clamped and named, and
    // likewise 16777215 and 16777216. The literals must follow if the limits in GameFormula
    // change. -2147483649 lies one below the 32-bit range; narrowed before the range check it
    // would wrap to 2147483647 and be clamped to the top instead of to 1. The largest 64-bit gold
    // must be read exactly, as a double would round it up by one.
    const Case cases[] = {
        // Whole-number reals are those numbers, silently.
        {R"({"curGameLevel":7.0,"gold":1e3,"boughtFuzzle":2E0})",
         with([](GameSaveFile& r) {
             r.curGameLevel = 7;
             r.SetGold(1000);
             r.boughtFuzzle = 2;
         }),
         {}},
        // The wrong kind keeps the default.
        {R"({"gold":"x","curGameLevel":4})",
         with([](GameSaveFile& r) { r.curGameLevel = 4; }),
         {"gold"}},
        {R"({"gold":1.5,"boughtFuzzle":true,"boughtTinbolt":null,"player_board":5})",
         Defaults(),
         {"gold", "boughtFuzzle", "boughtTinbolt", "player_board"}},
        {R"({"curGameLevel":[1],"gold":{"a":1}})", Defaults(), {"curGameLevel", "gold"}},
        // Out of range is clamped.
        {R"({"curGameLevel":-1})", Defaults(), {"curGameLevel"}},
        {R"({"curGameLevel":-2147483648,"boughtTinbolt":-2147483649})",
         Defaults(),
         {"curGameLevel", "boughtTinbolt"}},
        {R"({"curGameLevel":12328,"boughtFuzzle":16777216})",
         with([&](GameSaveFile& r) {
             r.curGameLevel = kTopLevel;
             r.boughtFuzzle = kTopBought;
         }),
         {"curGameLevel", "boughtFuzzle"}},
        {R"({"curGameLevel":12327,"boughtFuzzle":16777215})",
         with([&](GameSaveFile& r) {
             r.curGameLevel = kTopLevel;
             r.boughtFuzzle = kTopBought;
         }),
         {}},
        {R"({"boughtFuzzle":0})", Defaults(), {"boughtFuzzle"}},
        {R"({"gold":-1})", Defaults(), {"gold"}},
        {R"({"gold":9223372036854775807})",
         with([&](GameSaveFile& r) { r.SetGold(kTopGold); }),
         {}},
        {R"({"gold":9223372036854775808})",
         with([&](GameSaveFile& r) { r.SetGold(kTopGold); }),
         {"gold"}},
        {R"({"gold":1e300,"curGameLevel":-1e300})",
         with([&](GameSaveFile& r) { r.SetGold(kTopGold); }),
         {"curGameLevel", "gold"}},
        // Unknown keys are ignored.
        {R"({"player_board":"001","lives":3,"nested":{"gold":9}})",
         with([](GameSaveFile& r) { r.player_board = "001"; }),
         {}},
        {R"({})", Defaults(), {}},
    };
    for (const Case& c : cases) {
        GameSaveFile record;
        std::string error;
        std::vector<std::string> repairs;
        // Reading succeeds in all these rows, mended or not; the repairs list is the one sign that
        // a value was changed.
        EXPECT_TRUE(record.FromJson(c.json, error, &repairs)) << c.json;
        EXPECT_EQ(record, c.expected) << c.json << " gave " << record.ToJson();
        // The sizes must match before the loop below indexes both lists. The space added to the
        // field name there makes the whole name match, not just a prefix of a longer one.
        ASSERT_EQ(repairs.size(), c.mendedFields.size()) << c.json;
        for (std::size_t i = 0; i < repairs.size(); ++i)
            EXPECT_TRUE(repairs[i].starts_with(c.mendedFields[i] + " ")) << repairs[i];
    }
}

TEST(SaveFormat, AMendQuotesAShortEscapedExcerptOfTheValue) {
    GameSaveFile record;
    std::string error;
    std::vector<std::string> repairs;
    const std::string json = R"({"gold":"\u001b[31m)" + std::string(200, 'x') + R"("})";
    ASSERT_TRUE(record.FromJson(json, error, &repairs));
    ASSERT_EQ(repairs.size(), 1u);
    EXPECT_EQ(repairs[0].find('\x1b'), std::string::npos) << repairs[0];
    EXPECT_LT(repairs[0].size(), 120u) << repairs[0];
}

// With neither a save file nor the old_player flag, the first SaveFile() call does all of the
// setup checked here: it writes the default file, sets the flag and marks each line's first
// champion as merged, though no merge took place.
TEST(SaveHolder, AFreshInstallStartsFromTheDefaultsWritesTheFileAndCountsLevelOnesAsProduced) {
    SaveWorld w;
    GameSaveFile& record = SaveLoad::SaveFile();
    EXPECT_EQ(record, Defaults());
    EXPECT_EQ(engine::Files::Read(w.SavePath()), DefaultFileFixture());
    EXPECT_EQ(w.Settings().GetInt("old_player"), 1);
    EXPECT_TRUE(PlayerSave::HasMergedChamp(w.Champion("Fuzzle_1")));
    EXPECT_TRUE(PlayerSave::HasMergedChamp(w.Champion("Tinbolt_1")));
    EXPECT_FALSE(PlayerSave::HasMergedChamp(w.Champion("Fuzzle_2")));
    EXPECT_EQ(w.Settings().GetInt("has_merged_Fuzzle_1"), 1);
    // The settings were saved too, so the flag is on disk before the first pause.
    engine::StoredSettings onDisk(w.Settings().Path());
    ASSERT_TRUE(onDisk.Load());
    EXPECT_EQ(onDisk.GetInt("old_player"), 1);
}

TEST(SaveHolder, AFileWithOnlyLevelAndGoldFillsThoseTwoAndKeepsTheOtherDefaults) {
    SaveWorld w;
    w.MarkOldPlayer();
    WriteBytes(w.SavePath(), SmallStream(R"({"curGameLevel":7,"gold":1200})"));
    GameSaveFile& record = SaveLoad::SaveFile();
    EXPECT_EQ(record.CurrentGameLevel(), 7);
    EXPECT_EQ(record.Gold(), 1200);
    EXPECT_EQ(record.BoughtFuzzle(), 1);
    EXPECT_EQ(record.BoughtTinbolt(), 1);
    EXPECT_EQ(record.PlayerBoard(), PlayerSave::init_board);
    EXPECT_EQ(w.OnDisk(), record) << "the start rewrites the file with every field";
    // Absent keys are normal for a shorter save and count as no repair, so nothing is logged and
    // nothing is set aside.
    EXPECT_TRUE(w.headless.LogLines().Messages(LogLevel::Warning).empty());
}

TEST(SaveHolder, APresentSaveIsReadWhateverTheSettingsSay) {
    struct Case {
        const char* what;
        std::optional<std::string> settings;  // the settings file's bytes; none: no file
    };
    const Case cases[] = {
        {"no settings file", std::nullopt},
        {"settings without old_player", R"({"SOUND_ON": {"int": 1}})"},
        {"an unknown kind of value", R"({"SOUND_ON": {"bool": true}})"},
        {"an empty settings file", ""},
        {"a hand edit that is not JSON", "old_player = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveWorld w;
        // The bytes are written through SettingsPath() before anything touches Settings(), because
        // that call would load the settings too early for the test.
        if (c.settings)
            WriteBytes(w.SettingsPath(), *c.settings);
        WriteBytes(w.SavePath(), SmallStream(R"({"curGameLevel":42,"gold":1200})"));
        EXPECT_EQ(SaveLoad::SaveFile().CurrentGameLevel(), 42);
        EXPECT_EQ(SaveLoad::SaveFile().Gold(), 1200);
        EXPECT_EQ(w.OnDisk().CurrentGameLevel(), 42);
        EXPECT_FALSE(std::filesystem::exists(w.CorruptPath()));
        // A second StoredSettings object reads the file itself rather than the world's copy in
        // memory. That it loads also shows that the empty and non-JSON settings were replaced by a
        // valid file.
        engine::StoredSettings onDisk(w.SettingsPath());
        ASSERT_TRUE(onDisk.Load());
        EXPECT_EQ(onDisk.GetInt("old_player"), 1);
    }
}

TEST(SaveHolder, WithTheOldPlayerFlagButNoFileTheDefaultsAreWritten) {
    SaveWorld w;
    w.MarkOldPlayer();
    EXPECT_EQ(SaveLoad::SaveFile(), Defaults());
    EXPECT_EQ(engine::Files::Read(w.SavePath()), DefaultFileFixture());
    EXPECT_TRUE(w.headless.LogLines().Messages(LogLevel::Warning).empty());
}

TEST(SaveHolder, AnUnreadableFileIsKeptAsCorruptWithOneWarningAndTheGameStartsFromDefaults) {
    // The first 17 bytes are the header record alone. Together with the 5 bytes of stringRecord
    // they let a row damage one part of the stream while the parts before it stay valid.
    const std::string header = DefaultFileFixture().substr(0, 17);
    const std::string stringRecord = "\x06\x01\x00\x00\x00"s;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each row breaks one rule. The six-group length still adds up to 2, the true size of the
    // text, so it must be refused for its number of groups. 0x20 promises 32 bytes where 3 remain.
    // 0x81 0x80 0x40 means 1 + 64 * 16384 = 1048577, one more than 1 MiB. 0xC3 opens a two-byte
    // character that the closing quote cuts off.
    const Case cases[] = {
        {"empty", ""},
        {"plain JSON, no stream", kDefaultJson},
        {"cut inside the header", header.substr(0, 9)},
        {"another header version", "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x02"s + header.substr(10)},
        {"not a string record", header + "\x05\x01\x00\x00\x00\x02{}\x0B"s},
        {"another object id", header + "\x06\x02\x00\x00\x00\x02{}\x0B"s},
        {"cut inside the length", header + stringRecord + "\x80"},
        {"length of six groups", header + stringRecord + "\x82\x80\x80\x80\x80\x00{}\x0B"s},
        {"length past the end", header + stringRecord + "\x20{}\x0B"},
        {"length over 1 MiB", header + stringRecord + "\x81\x80\x40" + std::string(1 << 20, ' ')},
        {"cut inside the text", DefaultFileFixture().substr(0, 60)},
        {"no end record", DefaultFileFixture().substr(0, DefaultFileFixture().size() - 1)},
        {"bytes after the end record", DefaultFileFixture() + "\x0B"},
        {"JSON that does not parse", SmallStream(R"({"curGameLevel":7,)")},
        {"JSON that is not an object", SmallStream("[7,1200]")},
        {"broken UTF-8 in the text", SmallStream("{\"player_board\":\"\xC3\"}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row, because the record is loaded once per world and a second row
        // would otherwise see the first row's result.
        SaveWorld w;
        w.MarkOldPlayer();
        WriteBytes(w.SavePath(), c.bytes);
        EXPECT_EQ(SaveLoad::SaveFile(), Defaults());
        EXPECT_EQ(engine::Files::Read(w.CorruptPath()), c.bytes) << "kept unchanged";
        EXPECT_EQ(engine::Files::Read(w.SavePath()), DefaultFileFixture());
        const auto warnings = w.headless.LogLines().Messages(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(w.CorruptPath().string()), std::string::npos) << warnings[0];
    }
}

// Unlike a file that cannot be decoded, this one still yields a record: the bad fields fall back
// or are clamped, the good one stays. The untouched copy matters because the save path itself is
// overwritten with the mended values. One warning covers both fields and the copy.
TEST(SaveHolder, AFileWithValuesTheGameCannotPlayIsCopiedAsideThenReadMended) {
    SaveWorld w;
    const std::string bytes = SmallStream(R"({"curGameLevel":-5,"gold":"lots","boughtFuzzle":3})");
    WriteBytes(w.SavePath(), bytes);
    GameSaveFile& record = SaveLoad::SaveFile();
    EXPECT_EQ(record.CurrentGameLevel(), 0);
    EXPECT_EQ(record.Gold(), 0);
    EXPECT_EQ(record.BoughtFuzzle(), 3) << "the good fields are kept";
    EXPECT_EQ(engine::Files::Read(w.CorruptPath()), bytes) << "the original, unchanged";
    EXPECT_EQ(w.OnDisk(), record) << "the mended record is written";
    const auto warnings = w.headless.LogLines().Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    for (const char* named : {"curGameLevel -5", "gold \"lots\"", ".corrupt"})
        EXPECT_NE(warnings[0].find(named), std::string::npos) << warnings[0];
    EXPECT_FALSE(SaveLoad::ProgressUnsaved());
}

TEST(SaveHolder, AFolderFifoOrDanglingLinkAtTheSavePathIsNamedOnceAndNeverRenamedOrWritten) {
    for (const char* what : {"folder", "fifo", "dangling link"}) {
        SCOPED_TRACE(what);
        SaveWorld w;
        const std::filesystem::path path = w.SavePath();
        // Compared as a std::string, since comparing two character pointers would test addresses
        // and not the words.
        if (what == std::string("folder"))
            std::filesystem::create_directories(path);
        else if (what == std::string("fifo"))
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink(path.parent_path() / "elsewhere", path);
        // symlink_status looks at the link itself; the plain status call would follow the dangling
        // link and report that nothing is there. The type is taken before loading so it can be
        // compared afterwards.
        const auto before = std::filesystem::symlink_status(path).type();
        EXPECT_EQ(SaveLoad::SaveFile(), Defaults());
        EXPECT_FALSE(SaveLoad::SaveNow());
        // Pausing is a second way into the save code and must hold back as SaveNow does. Load,
        // SaveNow and pause together may log one error. For the FIFO, an ordinary blocking open
        // for reading would wait for a writer and hang the test.
        w.headless.World().SetAppPaused(true);
        EXPECT_TRUE(SaveLoad::ProgressUnsaved());
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
        EXPECT_FALSE(std::filesystem::exists(path.parent_path() / "elsewhere"));
        EXPECT_FALSE(std::filesystem::exists(w.CorruptPath()));
        const auto errors = w.headless.LogLines().Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
        EXPECT_TRUE(w.headless.LogLines().Messages(LogLevel::Warning).empty());
    }
}

TEST(SaveHolder, ASaveThatIsALinkIsReadAndWrittenThroughToItsFile) {
    SaveWorld w;
    const std::filesystem::path target = w.headless.DataDir() / "elsewhere.gd";
    WriteBytes(target, SmallStream(R"({"curGameLevel":6})"));
    std::filesystem::create_symlink(target, w.SavePath());
    EXPECT_EQ(SaveLoad::SaveFile().CurrentGameLevel(), 6);
    SaveLoad::SaveFile().curGameLevel = 8;
    EXPECT_TRUE(SaveLoad::SaveNow());
    // Renaming a finished temporary file onto the link would replace it with a plain file and
    // leave the target at level 6. The link must survive and the new level must be readable
    // through it.
    EXPECT_TRUE(std::filesystem::is_symlink(w.SavePath()));
    EXPECT_EQ(w.OnDisk().CurrentGameLevel(), 8);
}

TEST(SaveHolder, AFileOver1MiBIsSetAsideWithoutBeingRead) {
    SaveWorld w;
    // The text alone fills the limit, so header, length and end byte push the file over it. Spaces
    // are not valid JSON either, which is why the warning's wording is checked: it tells the size
    // refusal from a parse failure.
    const std::string bytes = SmallStream(std::string(GameSaveFileExtend::kMaxFileBytes, ' '));
    WriteBytes(w.SavePath(), bytes);
    EXPECT_EQ(SaveLoad::SaveFile(), Defaults());
    EXPECT_EQ(std::filesystem::file_size(w.CorruptPath()), bytes.size());
    const auto warnings = w.headless.LogLines().Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("over 1 MiB"), std::string::npos) << warnings[0];
}

TEST(SaveHolder, AnUnreadableFileThatCannotBeSetAsideIsNeverWrittenOver) {
    SaveWorld w;
    // Every set-aside name taken.
    WriteBytes(w.CorruptPath(), "taken");
    // Takes .corrupt and then .corrupt.1 to .corrupt.1000, after which the loader stops looking
    // for a free name. The damaged file is then the sole copy, so even the write on Quit must
    // leave it alone, and the progress counts as unsaved.
    for (int number = 1; number <= 1000; ++number)
        WriteBytes(w.SavePath().string() + ".corrupt." + std::to_string(number), "taken");
    WriteBytes(w.SavePath(), "damaged");
    EXPECT_EQ(SaveLoad::SaveFile(), Defaults());
    SaveLoad::SaveFile().curGameLevel = 3;
    w.headless.World().Quit();
    EXPECT_EQ(engine::Files::Read(w.SavePath()), "damaged");
    EXPECT_TRUE(SaveLoad::ProgressUnsaved());
    EXPECT_EQ(w.headless.LogLines().Messages(LogLevel::Warning).size(), 1u) << "said once";
}

TEST(SaveHolder, LeftoversOfAnInterruptedWriteAreRemovedAtStart) {
    SaveWorld w;
    const auto folder = w.SavePath().parent_path();
    // Two shapes of suffix, one of digits and one of mixed characters, so the cleanup has to go by
    // the common gamesave.gd.tmp- beginning.
    WriteBytes(folder / "gamesave.gd.tmp-4242-0", "half");
    WriteBytes(folder / "gamesave.gd.tmp-x1Y2z3", "half");
    SaveLoad::SaveFile();
    EXPECT_FALSE(std::filesystem::exists(folder / "gamesave.gd.tmp-4242-0"));
    EXPECT_FALSE(std::filesystem::exists(folder / "gamesave.gd.tmp-x1Y2z3"));
}

TEST(SaveHolder, AWriteThatFailsKeepsTheOldSaveWarnsOnceAndIsToldUntilAWriteSucceeds) {
    SaveWorld w;
    SaveLoad::SaveFile().curGameLevel = 2;
    ASSERT_TRUE(SaveLoad::SaveNow());
    SaveLoad::SaveFile().curGameLevel = 3;
    // The switch belongs to engine::Files and not to this world, so it must be turned off again
    // before the test ends. The checks in between are EXPECT, as a failed ASSERT would return
    // early and leave later tests unable to write.
    engine::Files::SetFailBeforeRenameForTests(true);
    EXPECT_FALSE(SaveLoad::SaveNow());
    EXPECT_FALSE(SaveLoad::SaveNow());
    engine::Files::SetFailBeforeRenameForTests(false);
    EXPECT_EQ(w.OnDisk().CurrentGameLevel(), 2);
    EXPECT_TRUE(SaveLoad::ProgressUnsaved());
    EXPECT_EQ(w.headless.LogLines().Messages(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(SaveLoad::SaveNow());
    EXPECT_FALSE(SaveLoad::ProgressUnsaved());
    EXPECT_EQ(w.OnDisk().CurrentGameLevel(), 3);
}

TEST(SaveHolder, ASecondUnreadableFileDoesNotReplaceTheFirstSetAside) {
    SaveWorld w;
    w.MarkOldPlayer();
    WriteBytes(w.CorruptPath(), "first");
    WriteBytes(w.SavePath(), "second");
    EXPECT_EQ(SaveLoad::SaveFile(), Defaults());
    EXPECT_EQ(engine::Files::Read(w.CorruptPath()), "first");
    EXPECT_EQ(engine::Files::Read(w.SavePath().string() + ".corrupt.1"), "second");
}

TEST(SaveHolder, AnInterruptedWriteLeavesThePreviousFile) {
    SaveWorld w;
    w.MarkOldPlayer();
    WriteBytes(w.SavePath(), SmallStream(R"({"curGameLevel":3})"));
    SaveLoad::SaveFile().curGameLevel = 9;
    // Taken after the load, because loading already rewrote the short file with all fields. The
    // level of 9 exists just in memory at this point, so these bytes still say 3.
    const auto before = engine::Files::Read(w.SavePath());
    engine::Files::SetFailBeforeRenameForTests(true);
    w.headless.World().SetAppPaused(true);
    EXPECT_FALSE(SaveLoad::SaveNow());
    engine::Files::SetFailBeforeRenameForTests(false);
    EXPECT_EQ(engine::Files::Read(w.SavePath()), before);
    EXPECT_EQ(w.OnDisk().curGameLevel, 3);
    EXPECT_TRUE(SaveLoad::SaveNow());
    EXPECT_EQ(w.OnDisk().curGameLevel, 9);
}

// Gold moves from 0 to 50 to 75 so that each disk check shows which event wrote last. Resuming
// with 75 in memory must leave 50 on disk, and Quit then writes the 75.
TEST(SaveHolder, PausingWritesTheRecordResumingDoesNotAndQuittingDoes) {
    SaveWorld w;
    GameSaveFile& record = SaveLoad::SaveFile();
    record.SetGold(50);
    w.headless.World().SetAppPaused(false);
    EXPECT_EQ(w.OnDisk().Gold(), 0);
    w.headless.World().SetAppPaused(true);
    EXPECT_EQ(w.OnDisk().Gold(), 50);
    record.SetGold(75);
    w.headless.World().SetAppPaused(false);
    EXPECT_EQ(w.OnDisk().Gold(), 50);
    w.headless.World().Quit();
    EXPECT_EQ(w.OnDisk().Gold(), 75);
}

TEST(SaveHolder, SaveNowWritesALevelChangeAtOnce) {
    SaveWorld w;
    SaveLoad::SaveFile().curGameLevel = 5;
    EXPECT_EQ(w.OnDisk().curGameLevel, 0);
    EXPECT_TRUE(SaveLoad::SaveNow());
    EXPECT_EQ(w.OnDisk().curGameLevel, 5);
}

TEST(SaveHolder, TheHolderAndItsRecordSurviveSceneLoads) {
    SaveWorld w;
    w.headless.World().RegisterScene("one", [](engine::Scene&) {});
    w.headless.World().RegisterScene("two", [](engine::Scene&) {});
    w.headless.World().LoadScene("one");
    GameSaveFile& record = SaveLoad::SaveFile();
    record.curGameLevel = 4;
    w.headless.World().LoadScene("two");
    w.headless.Step();
    // Asked before SaveFile(), which would load a record if there were none and so hide a lost
    // holder. The address check matters to callers that keep the reference across scenes.
    EXPECT_TRUE(SaveLoad::IsExist());
    EXPECT_EQ(&SaveLoad::SaveFile(), &record);
    EXPECT_EQ(SaveLoad::SaveFile().curGameLevel, 4);
}

TEST(SaveRecord, AGoldChangeRaisesTheEventOnceWithTheNewTotalAndInitGoldRepeatsIt) {
    SaveWorld w;
    GameSaveFile& record = SaveLoad::SaveFile();
    // Set before the listener is added, so the list starts empty and the next change is heard as
    // the total 350, not as the difference 250.
    record.SetGold(100);
    std::vector<std::int64_t> heard;
    const auto token =
        PlayerSave::onGoldChange.AddListener([&](std::int64_t gold) { heard.push_back(gold); });
    record.SetGold(record.Gold() + 250);
    EXPECT_EQ(heard, (std::vector<std::int64_t>{350}));
    PlayerSave::InitGold();
    EXPECT_EQ(heard, (std::vector<std::int64_t>{350, 350}));
    // The event is shared beyond this test and the listener holds a reference to the local list,
    // so it has to be removed before that list goes out of scope.
    PlayerSave::onGoldChange.RemoveListener(token);
}

TEST(SaveRecord, InitBeforeLoadResetsEveryFieldAndRaisesGoldZeroAndUnknownNamesDoNothing) {
    SaveWorld w;
    GameSaveFile record;
    record.curGameLevel = 3;
    record.SetGold(9);
    record.boughtFuzzle = 4;
    record.boughtTinbolt = 5;
    record.player_board = "x";
    std::vector<std::int64_t> heard;
    const auto token =
        PlayerSave::onGoldChange.AddListener([&](std::int64_t gold) { heard.push_back(gold); });
    // The function name must match exactly, case included: the lower-case spelling leaves the
    // level at 3. InitAfterLoad does not reset it either.
    GameSaveFileExtend::CallFunction(record, "Nothing");
    GameSaveFileExtend::CallFunction(record, "initbeforeload");
    EXPECT_EQ(record.curGameLevel, 3);
    GameSaveFileExtend::CallFunction(record, "InitAfterLoad");
    EXPECT_EQ(record.curGameLevel, 3);
    GameSaveFileExtend::CallFunction(record, "InitBeforeLoad");
    PlayerSave::onGoldChange.RemoveListener(token);
    EXPECT_EQ(record, Defaults());
    EXPECT_EQ(heard, (std::vector<std::int64_t>{0}));
}

TEST(PlayerProgress, BoardAndMergedFlagsGoToTheRecordAndTheStoredSettings) {
    SaveWorld w;
    PlayerSave::SavePlayerBoard("001002");
    EXPECT_EQ(PlayerSave::GetPlayerBoard(), "001002");
    EXPECT_EQ(SaveLoad::SaveFile().player_board, "001002");
    EXPECT_EQ(w.OnDisk().player_board, PlayerSave::init_board) << "memory only until a save";
    PlayerSave::SetHasMergedChamp(w.Champion("Tinbolt_2"), 1);
    EXPECT_TRUE(PlayerSave::HasMergedChamp(w.Champion("Tinbolt_2")));
    EXPECT_EQ(w.Settings().GetInt("has_merged_Tinbolt_2"), 1);
    // The 2 is stored over the earlier 1, and the flag then reads as not merged, because the value
    // is compared with 1 and not merely with zero.
    PlayerSave::SetHasMergedChamp(w.Champion("Tinbolt_2"), 2);
    EXPECT_FALSE(PlayerSave::HasMergedChamp(w.Champion("Tinbolt_2"))) << "only 1 counts";
}

TEST(PlayerProgress, HighestMeleeLevelReadsTheCurrentEnemyBoard) {
    struct Case {
        std::string board;
        int expected;
    };
    // A board is read in groups of three digits: a first digit of 1 marks a ranged champion, and
    // the last two give the level. In the third row 004 and 007 count and 112 is ranged, so the
    // answer is 7. Without a melee champion the answer is 1. In the last row 0x9 is not a number,
    // which leaves 005.
    const Case cases[] = {
        {"000000000000000000000000000000000000000000000", 1},
        {"000103000000000000000000000000000000000000000", 1},  // only a ranged champion
        {"000004000112000007000000000000000000000000000", 7},
        {"012000000000000000000000000000000000000000199", 12},  // a higher ranged one
        {"000000000000000000000000000000000000000000099", 99},
        {"0x9005", 5},  // a broken group is skipped; a cut-off one is not read
    };
    for (const Case& c : cases) {
        SaveWorld w;
        // The tested board sits at index 1 and the level is set to 1, so the result also shows
        // that the current level picks the board.
        GameDatabase::Instance()->glds = {"000", c.board};
        SaveLoad::SaveFile().curGameLevel = 1;
        EXPECT_EQ(PlayerSave::GetHighestMeleeLevel(), c.expected) << c.board;
        EXPECT_TRUE(w.headless.LogLines().Contains(LogLevel::Info, c.board));
    }
}

TEST(PlayerProgress, HighestMeleeLevelPastTheLevelListWarnsAndAnswersOne) {
    SaveWorld w;
    // The world's database holds a single board at index 0, so level 1 is one past the end. The
    // lookup must fall back to 1 with a warning and not read beyond the list.
    SaveLoad::SaveFile().curGameLevel = 1;
    EXPECT_EQ(PlayerSave::GetHighestMeleeLevel(), 1);
    EXPECT_EQ(w.headless.LogLines().Messages(LogLevel::Warning).size(), 1u);
}

}  // namespace
