/*
 * Tests which content folder edit-levels opens, and that it leaves alone a level list it cannot
 * load. The first test asks EditedFolder directly; the second runs the whole command in-process on
 * a scratch copy of the content, so the source tree stays out of it.
 */
#include "app/EditLevelsCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ExitCode.h"
#include "app/InProcessFuzzbolt.h"
#include "engine/Files.h"
#include "support/TempDir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(EditLevelsCommand, EditsTheGivenFolderElseTheSourceTreeTheBuildCopiesElseTheGamesOwn) {
    testing_support::TempDir temp;
    AppOptions options;
    options.contentDir = temp / "given";
    options.contentDirGiven = true;
    EXPECT_EQ(EditLevelsCommand::EditedFolder(options, temp.Path()), temp / "given");
    // Without an explicit --content the second argument, the source tree, wins as long as it
    // exists; a missing or empty path falls back to options.contentDir.
    options.contentDir = temp / "installed";
    options.contentDirGiven = false;
    EXPECT_EQ(EditLevelsCommand::EditedFolder(options, temp.Path()), temp.Path());
    EXPECT_EQ(EditLevelsCommand::EditedFolder(options, temp / "gone"), temp / "installed");
    EXPECT_EQ(EditLevelsCommand::EditedFolder(options, ""), temp / "installed");
}

TEST(EditLevelsCommand, ALevelListThatDoesNotLoadIsReportedAndLeftAsItIs) {
    testing_support::TempDir temp;
    const fs::path content = temp / "content";
    fs::copy(FUZZBOLT_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "levels.txt", std::ios::app) << "12345\n";
    // Read after the bad line is appended, so the comparison below covers the broken bytes
    // themselves.
    const std::optional<std::string> broken = engine::Files::Read(content / "levels.txt");
    Fuzzbolt fuzzbolt;
    EXPECT_EQ(fuzzbolt.Run({"--content", content.string(), "--data-dir", (temp / "data").string(),
                            "edit-levels"}),
              kExitBrokenContent);
    EXPECT_NE(fuzzbolt.err.str().find("levels.txt line 121: has 5 characters"), std::string::npos)
        << fuzzbolt.err.str();
    EXPECT_EQ(engine::Files::Read(content / "levels.txt"), broken);
    EXPECT_FALSE(fs::exists(content / "levels.txt.bak"));
}

}  // namespace
}  // namespace app
