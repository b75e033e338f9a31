// Feeds arbitrary bytes to the content loader as the level list and the ranged line's champion
// file of an otherwise shipped content folder. Whatever the bytes, loading must not crash; a
// folder it refuses gets one short, printable error line naming the file and leaves the world
// without assets; a folder it accepts holds only data the game can play.
//
// The input is split at its first line "@@": what comes before is levels.txt, what comes after
// is champions/tinbolt.json. Without that line the whole input is levels.txt and the champion
// file is the shipped one.

#include "engine/Log.h"
#include "engine/World.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/ContentLoader.h"
#include "game/gameplay/GameDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSeparator = "\n@@\n";
const fs::path kShipped = FUZZBOLT_SOURCE_CONTENT_DIR;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "content_folder_fuzz: %s\n", what);
        std::abort();
    }
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    Check(out.good(), "cannot write the input");
}

// A copy of the shipped content for the whole run, removed at exit.
struct RunFolder {
    RunFolder() {
        std::string pattern = (fs::temp_directory_path() / "fuzzbolt-content-fuzz-XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr, "cannot create a temporary folder");
        path = pattern;
        fs::copy(kShipped, Content(), fs::copy_options::recursive);
        shippedLine = ReadText(Content() / "champions" / "tinbolt.json");
    }
    ~RunFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path Content() const { return path / "content"; }
    fs::path path;
    std::string shippedLine;
};

const RunFolder& Folder() {
    static const RunFolder folder;
    return folder;
}

// What the game relies on of data the loader accepted.
void CheckPlayable(const GameDatabase& db) {
    Check(!db.glds.empty(), "no enemy board");
    for (const std::string& board : db.glds)
        Check(board.size() == 45 && std::all_of(board.begin(), board.end(),
                                                [](char c) { return c >= '0' && c <= '9'; }),
              "an enemy board that is not 45 digits");
    for (const auto& line : db.championOrigins) {
        Check(line && !line->upgradeTree.empty() && line->upgradeTree.size() <= 99,
              "a line without levels or with too many");
        for (const auto& level : line->upgradeTree) {
            Check(level->damage > 0 && level->hp > 0, "damage or health not above 0");
            for (float value : {level->atkRange, level->atkSpeed, level->moveSpeed,
                                level->projectileMoveSpeed, level->look.scale})
                Check(std::isfinite(value) && value > 0.f, "a stat not finite and above 0");
            Check(level->atkCooldown() >= 0.55f, "an attack speed whose blows cannot land");
        }
    }
}

void CheckRefusal(const engine::World& world, const std::string& error) {
    Check(!error.empty(), "refused without an error");
    Check(error.rfind(Folder().Content().string(), 0) == 0, "the error does not name the file");
    Check(error.size() < 600, "the error line is long");
    Check(std::none_of(error.begin(), error.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
          "the error line holds a control byte");
    Check(world.FindAllObjectsOfType<GameDatabase>().empty() &&
              world.FindAllObjectsOfType<ChampionData>().empty(),
          "a refused folder made assets");
}

}  // namespace

extern "C" const char* const* FuzzSeeds(size_t* count) {
    static std::vector<std::string> texts;
    static std::vector<const char*> seeds;
    if (seeds.empty()) {
        const std::string levels = ReadText(kShipped / "levels.txt");
        const std::string line = ReadText(kShipped / "champions" / "tinbolt.json");
        // A short line of two levels and a short level list mutate into more distinct inputs.
        nlohmann::json shortLine = nlohmann::json::parse(line);
        shortLine["levels"].erase(shortLine["levels"].begin() + 2, shortLine["levels"].end());
        const std::string fewLevels = levels.substr(0, 46 * 3);
        texts = {levels, fewLevels + kSeparator + shortLine.dump(1), fewLevels + kSeparator + line,
                 "000000101000000000000000000000000000000000000"};
        for (const std::string& text : texts)
            seeds.push_back(text.c_str());
    }
    *count = seeds.size();
    return seeds.data();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEnabled(false);
    const RunFolder& folder = Folder();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(kSeparator);
    WriteText(folder.Content() / "levels.txt", input.substr(0, split));
    WriteText(folder.Content() / "champions" / "tinbolt.json",
              split == std::string::npos ? folder.shippedLine
                                         : input.substr(split + std::string(kSeparator).size()));

    engine::WorldConfig config;
    config.dataDir = folder.path;
    config.settingsFile = folder.path / "settings.json";
    engine::World world(std::move(config));
    std::string error;
    if (const GameDatabase* db = ContentLoader::Load(world, folder.Content(), error))
        CheckPlayable(*db);
    else
        CheckRefusal(world, error);
    return 0;
}
