// Feeds arbitrary bytes to the save reader as the save file. Whatever the bytes, loading must
// not crash; an unreadable file must be set aside unchanged with the record left as it was;
// a readable one must come back the same after a save and a reload.
//
// The first byte picks how the rest is used, so the seeds (which cannot hold NUL bytes) still
// reach every part of the reader:
//   'J'   the rest is the JSON text, wrapped in a well-formed stream
//   'L'   the rest follows a well-formed header and string record: the length, the text and
//         the end record as they come
//   else  the whole input is the file

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/GameSaveFileExtend.h"
#include "game/gameplay/GameFormula.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Kelm::GameSaveFile;
using Kelm::GameSaveFileExtend;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "save_reader_fuzz: %s\n", what);
        std::abort();
    }
}

// One world with its own data folder for the whole run, removed at exit.
struct RunWorld {
    RunWorld() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fuzzbolt-save-fuzz-XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr, "cannot create a temporary folder");
        folder = pattern;
        engine::WorldConfig config;
        config.dataDir = folder;
        config.settingsFile = folder / "settings.json";
        world = std::make_unique<engine::World>(std::move(config));
    }
    ~RunWorld() {
        world.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::unique_ptr<engine::World> world;
};

const std::filesystem::path& Folder() {
    static const RunWorld run;
    return run.folder;
}

std::string FileBytes(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.empty())
        return input;
    if (input[0] == 'J')
        return GameSaveFileExtend::EncodeStream(input.substr(1));
    if (input[0] == 'L')
        return GameSaveFileExtend::EncodeStream("").substr(0, 22) + input.substr(1);
    return input;
}

// A record unlike the defaults, so a reader that touches it on failure is caught.
GameSaveFile Marked() {
    GameSaveFile record;
    record.curGameLevel = 5;
    record.boughtTinbolt = 77;
    record.player_board = "marked";
    return record;
}

}  // namespace

extern "C" const char* const* FuzzSeeds(size_t* count) {
    static const char* const seeds[] = {
        // The default record as the game writes it.
        (R"(J{"curGameLevel":0,"gold":0,"boughtFuzzle":1,"boughtTinbolt":1,)"
         R"("player_board":"000000001000000000000000000000000000000000000"})"),
        R"(J{"curGameLevel":7,"gold":1200})",
        R"(J{"gold":"x","curGameLevel":2147483648,"boughtFuzzle":-2147483649,"extra":[1,{}]})",
        R"(J{"gold":-9223372036854775808,"player_board":"\u00e9\"\\\n"})",
        R"(J{"curGameLevel":1e3,"gold":7.0,"boughtFuzzle":0,"boughtTinbolt":16777216})",
        R"(J{"curGameLevel":-1.5,"gold":1e300,"boughtFuzzle":"3","player_board":null})",
        "J[]",
        "L\x02{}\x0B",
        "L\x0F{\"gold\":123456}\x0B",
        "L\x80\x01{}\x0B",
        "L\xFF\xFF\xFF\xFF\x0F{}\x0B",
        "L\x05{}\x0B",
        "{\"curGameLevel\":3}",
    };
    *count = std::size(seeds);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEnabled(false);
    const std::filesystem::path& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
    const std::filesystem::path path = folder / "gamesave.gd";
    const std::string bytes = FileBytes(data, size);
    {
        std::ofstream file(path, std::ios::binary);
        file << bytes;
        Check(file.good(), "cannot write the input");
    }

    GameSaveFile record = Marked();
    if (!GameSaveFileExtend::Load(record, "gamesave.gd")) {
        Check(record == Marked(), "a failed load changed the record");
        Check(!std::filesystem::exists(path), "unreadable file was not moved");
        Check(engine::Files::Read(folder / "gamesave.gd.corrupt") == bytes,
              "set-aside file differs from the input");
        return 0;
    }

    Check(record.curGameLevel >= 0 && record.curGameLevel <= GameFormula::maxGameLevel,
          "a loaded level is out of the playable range");
    Check(record.Gold() >= 0, "a loaded gold is negative");
    Check(record.boughtFuzzle >= 1 && record.boughtFuzzle <= GameFormula::maxGrowingBoughtUnit &&
              record.boughtTinbolt >= 1 &&
              record.boughtTinbolt <= GameFormula::maxGrowingBoughtUnit,
          "a loaded bought counter is out of range");
    // Mended values are kept aside first; a record read as it stood leaves nothing aside.
    const auto aside = engine::Files::Read(folder / "gamesave.gd.corrupt");
    Check(!aside || *aside == bytes, "the copy kept aside differs from the input");

    // What was read, mended or not, comes back the same and needs no more mending.
    Check(GameSaveFileExtend::Save(record, "gamesave.gd"), "save failed");
    std::filesystem::remove(folder / "gamesave.gd.corrupt");
    GameSaveFile reloaded;
    Check(GameSaveFileExtend::Load(reloaded, "gamesave.gd"), "saved file could not be read back");
    Check(reloaded == record, "reloaded record differs from the saved one");
    Check(!std::filesystem::exists(folder / "gamesave.gd.corrupt"),
          "a record the game wrote needed mending when read back");
    return 0;
}
