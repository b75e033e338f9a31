/*
 * Runs Files against the real file system, each test in a TempDir of its own. WriteAtomic usually
 * prepares the files and Read checks their content, so the two functions also test each other.
 * Listing compares the whole content of a folder, which reveals any temporary file a write leaves
 * behind. Where a write should fail, or succeed quietly, a LogCapture shows what was logged.
 */
#include "engine/Files.h"

#include "engine/Log.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::TempDir;

// Names of everything in a folder, sorted.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before a test compares
    // them.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Files, ReadGivesNothingForAMissingFileOrAFolder) {
    TempDir dir;
    EXPECT_EQ(Files::Read(dir / "missing.json"), std::nullopt);
    EXPECT_EQ(Files::Read(dir.Path()), std::nullopt);
}

TEST(Files, ReadRefusesAFifoAtOnceAndAFileOverTheLimit) {
    TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears. A Read that did so would
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(Files::Read(dir / "fifo"), std::nullopt) << "no writer, yet no wait";
    ASSERT_TRUE(Files::WriteAtomic(dir / "file", "12345"));
    // The limit is inclusive: five bytes pass with a limit of 5. With 4 the result is nothing at
    // all, not the first four bytes.
    EXPECT_EQ(Files::Read(dir / "file", 5), "12345");
    EXPECT_EQ(Files::Read(dir / "file", 4), std::nullopt);
}

TEST(Files, KindOfTellsFilesFoldersFifosAndDanglingLinksApart) {
    TempDir dir;
    ASSERT_TRUE(Files::WriteAtomic(dir / "file", "x"));
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "file", dir / "link");
    // create_symlink does not need its target to exist. Such a link has a kind of its own, while
    // Missing means that there is no entry under the name.
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    EXPECT_EQ(Files::KindOf(dir / "missing"), Files::Kind::Missing);
    EXPECT_EQ(Files::KindOf(dir / "file"), Files::Kind::Regular);
    EXPECT_EQ(Files::KindOf(dir / "link"), Files::Kind::Regular);
    EXPECT_EQ(Files::KindOf(dir.Path()), Files::Kind::Folder);
    EXPECT_EQ(Files::KindOf(dir / "fifo"), Files::Kind::Other);
    EXPECT_EQ(Files::KindOf(dir / "dangling"), Files::Kind::DanglingLink);
}

TEST(Files, AtomicWriteGoesThroughALinkToItsFile) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    ASSERT_TRUE(Files::WriteAtomic(dir / "real" / "save", "old"));
    // The link text is relative and counts from the folder of the link, not from the working
    // directory of the process.
    std::filesystem::create_symlink("real/save", dir / "save");
    ASSERT_TRUE(Files::WriteAtomic(dir / "save", "new"));
    // Renaming a new file onto the link's own path would replace the link with a regular file, and
    // "real/save" would keep the old text.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "save"));
    EXPECT_EQ(Files::Read(dir / "real" / "save"), "new");
    EXPECT_EQ(Listing(dir / "real"), std::vector<std::string>{"save"});
}

TEST(Files, LeftoversOfEarlierWritesNeverBlockAWriteAndAreRemovedOnRequest) {
    TempDir dir;
    const auto path = dir / "save";
    // Names a crashed run of any version may have left, the process id alone among them.
    for (const std::string& leftover :
         {"save.tmp-" + std::to_string(::getpid()) + "-0", std::string("save.tmp-AAAAAA")})
        ASSERT_TRUE(Files::WriteAtomic(dir / leftover, "half"));
    ASSERT_TRUE(Files::WriteAtomic(path, "whole"));
    // Both leftovers begin with "save.tmp-" and are counted; the finished "save" is not touched.
    EXPECT_EQ(Files::RemoveLeftovers(path), 2);
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"save"});
}

TEST(Files, CopyAsideKeepsTheFileAndTakesTheFirstFreeName) {
    TempDir dir;
    const auto path = dir / "save";
    ASSERT_TRUE(Files::WriteAtomic(path, "now"));
    // Occupies the first name, so the copy has to move on to "save.corrupt.1" and must not
    // overwrite this one.
    ASSERT_TRUE(Files::WriteAtomic(dir / "save.corrupt", "earlier"));
    EXPECT_EQ(Files::CopyAside(path), dir / "save.corrupt.1");
    EXPECT_EQ(Files::Read(path), "now");
    EXPECT_EQ(Files::Read(dir / "save.corrupt.1"), "now");
    EXPECT_EQ(Files::Read(dir / "save.corrupt"), "earlier");
}

TEST(Files, AtomicWriteCreatesMissingFoldersAndReadsBackEveryByte) {
    TempDir dir;
    const auto path = dir / "config" / "fuzzbolt" / "data.bin";
    // The length is given because the text contains a zero byte; without it the string would end
    // after "zero". The 22 bytes include that zero, two bytes that are not valid UTF-8 and the
    // newline.
    const std::string bytes("zero\0byte \xff\xfe and more\n", 22);
    LogCapture capture;
    ASSERT_TRUE(Files::WriteAtomic(path, bytes));
    EXPECT_EQ(Files::Read(path), bytes);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(Files, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto path = dir / "settings.json";
    // The first text is longer than the second, so overwriting the old bytes in place would leave
    // its tail behind and fail the read.
    ASSERT_TRUE(Files::WriteAtomic(path, "a much longer first version"));
    ASSERT_TRUE(Files::WriteAtomic(path, "second"));
    EXPECT_EQ(Files::Read(path), "second");
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"settings.json"});
}

TEST(Files, InterruptedWriteKeepsThePreviousFileAndRemovesTheTemporaryOne) {
    TempDir dir;
    const auto path = dir / "settings.json";
    ASSERT_TRUE(Files::WriteAtomic(path, "previous"));
    LogCapture capture;
    // Makes the write fail at its last step, with the new content not yet under the final name.
    // The switch is turned off right after the call so that it cannot affect other writes.
    Files::SetFailBeforeRenameForTests(true);
    bool written = Files::WriteAtomic(path, "next");
    Files::SetFailBeforeRenameForTests(false);

    EXPECT_FALSE(written);
    EXPECT_EQ(Files::Read(path), "previous");
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"settings.json"});
    // Only the start of the message is compared, because the reason after the colon depends on the
    // system.
    EXPECT_THAT(
        capture.Messages(LogLevel::Warning),
        testing::ElementsAre(testing::StartsWith("Could not write " + path.string() + ": ")));
}

TEST(Files, WriteThatCannotHappenWarnsOnceAndLeavesNothingBehind) {
    TempDir dir;
    ASSERT_TRUE(Files::WriteAtomic(dir / "plain", "a file, not a folder"));
    std::filesystem::create_directory(dir / "folder");
    // A parent that is a file, and a target that is a folder.
    for (const auto& path : {dir / "plain" / "settings.json", dir / "folder"}) {
        SCOPED_TRACE(path.string());
        // A fresh capture for each path, so the single warning expected below belongs to this path
        // alone.
        LogCapture capture;
        EXPECT_FALSE(Files::WriteAtomic(path, "x"));
        EXPECT_THAT(
            capture.Messages(LogLevel::Warning),
            testing::ElementsAre(testing::StartsWith("Could not write " + path.string() + ": ")));
    }
    EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"folder", "plain"}));
    // Checks inside the folder too, since the listing above would not show a stray file in there.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

TEST(Files, SetAsideKeepsEveryEarlierCorruptFile) {
    TempDir dir;
    const auto path = dir / "settings.json";
    std::vector<std::filesystem::path> asides;
    for (const char* content : {"first", "second", "third"}) {
        // Each round has to write the file again, because SetAside moved the previous one away.
        ASSERT_TRUE(Files::WriteAtomic(path, content));
        auto aside = Files::SetAside(path);
        ASSERT_TRUE(aside);
        asides.push_back(*aside);
    }
    // The first aside gets no number and later ones count from 1, so three rounds end at
    // ".corrupt.2".
    EXPECT_EQ(asides, (std::vector<std::filesystem::path>{dir / "settings.json.corrupt",
                                                          dir / "settings.json.corrupt.1",
                                                          dir / "settings.json.corrupt.2"}));
    EXPECT_EQ(Files::Read(asides[0]), "first");
    EXPECT_EQ(Files::Read(asides[2]), "third");
    EXPECT_FALSE(std::filesystem::exists(path));
    // The file is gone after the last round, so there is nothing to set aside and no name is
    // returned.
    EXPECT_EQ(Files::SetAside(path), std::nullopt);
}

TEST(Files, EnsureFolderCreatesParentsButNotOverAFile) {
    TempDir dir;
    EXPECT_TRUE(Files::EnsureFolder(dir / "a" / "b" / "c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "c"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(Files::EnsureFolder(dir / "a"));
    ASSERT_TRUE(Files::WriteAtomic(dir / "file", "x"));
    EXPECT_FALSE(Files::EnsureFolder(dir / "file"));
    // A file in the middle of the path blocks the folder just as a file at its end does.
    EXPECT_FALSE(Files::EnsureFolder(dir / "file" / "below"));
}

}  // namespace
}  // namespace engine
