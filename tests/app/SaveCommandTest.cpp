/*
 * Tests save show and save reset against files in a temporary data folder. SaveRun runs the
 * command line on that folder, and its helpers plant or read the save and the settings around a
 * run. The tests compare what was printed with the bytes left on disk, because show also writes:
 * it creates the save on a first start and stores a usable one in place of a damaged one. Reset is
 * checked both for what it deletes and for what it must leave.
 */
#include "app/CommandLine.h"

#include "app/ExitCode.h"
#include "engine/Files.h"
#include "engine/StoredSettings.h"
#include "game/core/GameSaveFileExtend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace app {
namespace {

using namespace std::string_literals;
using testing_support::TempDir;

// Must match show --json byte for byte, key order included, since the tests also encode this text
// to get the expected save file.
const std::string kDefaultJson =
    R"({"curGameLevel":0,"gold":0,"boughtFuzzle":1,"boughtTinbolt":1,)"
    R"("player_board":"000000001000000000000000000000000000000000000"})";

// Runs `fuzzbolt --data-dir <temp> ARGS...` in-process with captured output.
struct SaveRun {
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        CommandLine commandLine(
            {&out, &err,
             [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
             FUZZBOLT_SOURCE_CONTENT_DIR});
        // These options go in front, ahead of the subcommand in the test's own arguments.
        args.insert(args.begin(), {"--data-dir", dir.Path().string(), "--log-level", "error"});
        const int code = commandLine.Run(args);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        return code;
    }
    std::filesystem::path SavePath() const { return dir / "gamesave.gd"; }
    // Loaded afresh from disk at each call, so it shows what the last run saved; changes to the
    // returned object reach the file only through Save.
    engine::StoredSettings Settings() const {
        engine::StoredSettings settings(dir / "settings.json");
        settings.Load();
        return settings;
    }
    void WriteSave(const std::string& bytes) const {
        std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Called before a run that should take a save planted by WriteSave as an earlier run's.
    // gtest's ASSERT requires a void function and, on failure, leaves only this helper and not the
    // test.
    void MarkOldPlayer() const {
        engine::StoredSettings settings = Settings();
        settings.SetInt("old_player", 1);
        ASSERT_TRUE(settings.Save());
    }

    TempDir dir;
    std::ostringstream out;
    std::ostringstream err;
};

TEST(SaveCommand, ShowOnAFreshFolderPrintsTheDefaultsAndLeavesTheStartUpFileAndFlag) {
    SaveRun run;
    ASSERT_EQ(run.Run({"save", "show", "--json"}), kExitOk) << run.err.str();
    EXPECT_EQ(run.out.str(), kDefaultJson + "\n");
    EXPECT_EQ(engine::Files::Read(run.SavePath()),
              Kelm::GameSaveFileExtend::EncodeStream(kDefaultJson));
    EXPECT_EQ(run.Settings().GetInt("old_player"), 1);
    EXPECT_EQ(run.Settings().GetInt("has_merged_Fuzzle_01"), 1);
    EXPECT_EQ(run.Settings().GetInt("has_merged_Tinbolt_01"), 1);
}

TEST(SaveCommand, ShowPrintsOneLinePerFieldOfAnEarlierRunsSave) {
    SaveRun run;
    run.MarkOldPlayer();
    // boughtFuzzle is absent from this save, so its line must show the default 1.
    run.WriteSave(Kelm::GameSaveFileExtend::EncodeStream(
        R"({"curGameLevel":7,"gold":1200,"boughtTinbolt":3,"player_board":"001\u001b[2J\n"})"));
    ASSERT_EQ(run.Run({"save", "show"}), kExitOk) << run.err.str();
    EXPECT_EQ(run.out.str(),
              "curGameLevel: 7\ngold: 1200\nboughtFuzzle: 1\nboughtTinbolt: 3\n"
              "player_board: 001\\x1b[2J\\n\n")
        << "control characters of the board are printed escaped";
}

TEST(SaveCommand, ShowSurvivesAnyBytesInTheSaveAndKeepsUnreadableOnesAside) {
    const std::string valid = Kelm::GameSaveFileExtend::EncodeStream(kDefaultJson);
    // The s suffix keeps the NUL byte: as a plain C string the literal would have length 0.
    std::vector<std::string> inputs = {"", "\x00"s, valid.substr(0, 23), valid + "x",
                                       std::string(5000, '\xFF')};
    std::mt19937 random(7);
    // Overwrites 1 to 4 random positions: i = 0 gives one, i = 3 gives four, i = 4 one again. The
    // fixed seed makes each test run try the same inputs. A new byte may equal the old one, so a
    // variant can still be valid.
    for (int i = 0; i < 40; ++i) {
        std::string bytes = valid;
        for (int flips = 0; flips < 1 + i % 4; ++flips)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        inputs.push_back(bytes);
    }
    for (const std::string& bytes : inputs) {
        // A new folder per input, so no .corrupt file is left from the one before.
        SaveRun run;
        run.MarkOldPlayer();
        run.WriteSave(bytes);
        ASSERT_EQ(run.Run({"save", "show", "--json"}), kExitOk) << run.err.str();
        // Set aside, or copied aside before values were mended: either way the bytes as they were.
        const auto corrupt = engine::Files::Read(run.dir / "gamesave.gd.corrupt");
        // The copy is optional because an input that reads well needs none; where it exists it
        // must hold the exact input.
        if (corrupt) {
            EXPECT_EQ(*corrupt, bytes);
        }
        const auto written = engine::Files::Read(run.SavePath());
        ASSERT_TRUE(written.has_value());
        // Drops the final newline of the output; what is left is the JSON whose encoding the save
        // file must now hold.
        EXPECT_EQ(*written, Kelm::GameSaveFileExtend::EncodeStream(
                                run.out.str().substr(0, run.out.str().size() - 1)));
    }
}

TEST(SaveCommand, ResetListsWithoutYesAndDeletesOnlyTheProgressWithIt) {
    SaveRun run;
    // Creates the save file and the start-up flags that reset has to find.
    ASSERT_EQ(run.Run({"save", "show"}), kExitOk);
    {
        engine::StoredSettings settings = run.Settings();
        settings.SetInt("has_merged_Fuzzle_4", 1);
        settings.SetInt("tut_first_merge", 1);  // the tutorial's steps are progress too
        settings.SetInt("SOUND_ON", 0);
        ASSERT_TRUE(settings.Save());
    }
    std::ofstream(run.dir / "gamesave.gd.corrupt") << "kept";

    const auto listing = [&] {
        std::vector<std::pair<std::string, std::optional<std::string>>> files;
        for (const auto& entry : std::filesystem::directory_iterator(run.dir.Path()))
            files.emplace_back(entry.path().filename().string(), engine::Files::Read(entry.path()));
        // directory_iterator gives no fixed order, so two listings are comparable only once
        // sorted.
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = listing();
    EXPECT_EQ(run.Run({"save", "reset"}), kExitUsageError);
    EXPECT_EQ(listing(), before) << "nothing on disk changes without --yes";
    EXPECT_NE(run.out.str().find(run.SavePath().string()), std::string::npos) << run.out.str();
    EXPECT_NE(run.out.str().find("has_merged_Fuzzle_4"), std::string::npos);
    EXPECT_NE(run.out.str().find("old_player"), std::string::npos);
    EXPECT_NE(run.out.str().find("tut_first_merge"), std::string::npos);
    EXPECT_EQ(run.out.str().find("SOUND_ON"), std::string::npos);
    EXPECT_NE(run.err.str().find("--yes"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(run.SavePath())) << "nothing deleted without --yes";
    EXPECT_TRUE(run.Settings().HasKey("old_player"));

    EXPECT_EQ(run.Run({"save", "reset", "--yes"}), kExitOk) << run.err.str();
    EXPECT_FALSE(std::filesystem::exists(run.SavePath()));
    // One exact list proves both halves: the progress keys are gone and the sound setting remains.
    EXPECT_EQ(run.Settings().Keys(), std::vector<std::string>{"SOUND_ON"});
    EXPECT_EQ(engine::Files::Read(run.dir / "gamesave.gd.corrupt"), "kept");
}

TEST(SaveCommand, ResetWithoutYesLeavesAnUnreadableSettingsFileWhereItIs) {
    for (const std::string settings : {"", R"({"SOUND_ON":{"bool":true}})"}) {
        SaveRun run;
        std::ofstream(run.dir / "settings.json") << settings;
        EXPECT_EQ(run.Run({"save", "reset"}), kExitUsageError);
        EXPECT_EQ(engine::Files::Read(run.dir / "settings.json"), settings);
        EXPECT_FALSE(std::filesystem::exists(run.dir / "settings.json.corrupt"));
    }
}

TEST(SaveCommand, AFolderAtTheSavePathIsNamedAndTheRunFailsWithoutTouchingIt) {
    SaveRun run;
    // With a folder in the way no save file can be written there. show still prints the defaults,
    // and the failure appears only in the exit code and on stderr.
    std::filesystem::create_directory(run.SavePath());
    EXPECT_EQ(run.Run({"save", "show", "--json"}), kExitSaveFailed);
    EXPECT_EQ(run.out.str(), kDefaultJson + "\n");
    EXPECT_NE(run.err.str().find(run.SavePath().string()), std::string::npos) << run.err.str();
    EXPECT_TRUE(std::filesystem::is_directory(run.SavePath()));
}

TEST(SaveCommand, AnUnusableDataFolderIsAUsageErrorBeforeAnythingIsRead) {
    SaveRun run;
    std::ofstream(run.dir / "file") << "x";
    // A file cannot serve as the data folder, nor can a path beneath it. The command line is built
    // by hand because SaveRun::Run would add a --data-dir of its own; inner lends only its
    // streams.
    for (const auto& folder : {run.dir / "file", run.dir / "file" / "below"}) {
        SaveRun inner;
        CommandLine commandLine(
            {&inner.out, &inner.err,
             [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
             FUZZBOLT_SOURCE_CONTENT_DIR});
        EXPECT_EQ(commandLine.Run({"--data-dir", folder.string(), "save", "show"}),
                  kExitUsageError);
        EXPECT_EQ(inner.out.str(), "");
        EXPECT_NE(inner.err.str().find(folder.string()), std::string::npos) << inner.err.str();
    }
    EXPECT_EQ(engine::Files::Read(run.dir / "file"), "x");
}

TEST(SaveCommand, SaveNeedsShowOrReset) {
    SaveRun run;
    EXPECT_EQ(run.Run({"save"}), kExitUsageError);
    EXPECT_EQ(run.Run({"save", "frobnicate"}), kExitUsageError);
    // Bad usage must end before the save is created, which show would do in a fresh folder.
    EXPECT_FALSE(std::filesystem::exists(run.SavePath()));
}

}  // namespace
}  // namespace app
