/*
 * Turns a list of board strings into text and puts it on disk in a fixed order: the loader's
 * check, the folder check, the backup of the old file, then the new file. A step that fails
 * returns at once with its reason in `error`, so the later ones never run on a list or folder that
 * was refused.
 */
#include "game/tools/LevelListFile.h"

#include <unistd.h>

#include <optional>
#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"
#include "game/gameplay/ContentLoader.h"

namespace {

constexpr char kFileName[] = "levels.txt";
constexpr char kBackupName[] = "levels.txt.bak";

}  // namespace

std::string LevelListFile::Text(const std::vector<std::string>& levels) {
    std::string text;
    // The last level ends in a newline too, so an empty board is a blank line and an empty list
    // gives an empty text.
    for (const std::string& level : levels)
        text += level + "\n";
    return text;
}

std::string LevelListFile::WriteProblem(const std::filesystem::path& folder) {
    // Replacing a file takes a new one beside it, so the folder itself must be writable.
    if (engine::Files::KindOf(folder) != engine::Files::Kind::Folder)
        return engine::Printable(folder.string()) + " is not a folder";
    // Creating an entry in a folder takes search permission as well as write permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return engine::Printable(folder.string()) + " is not writable";
    return {};
}

bool LevelListFile::Write(const std::filesystem::path& folder,
                          const std::vector<std::string>& levels, std::string& error) {
    if (!ContentLoader::CheckLevelList(folder, levels, error))
        return false;
    // The assignment also clears `error` when the folder is fine.
    if (error = WriteProblem(folder); !error.empty())
        return false;
    // The copy kept is a file of its own: written through a link, it would land wherever
    // the link points.
    std::error_code ec;
    if (std::filesystem::is_symlink(folder / kBackupName, ec)) {
        error = std::string(kBackupName) + " is a link; move it away to keep the previous file";
        return false;
    }
    std::string reason;
    const std::filesystem::path file = folder / kFileName;
    // The old text must be kept before levels.txt is replaced. When nothing can be read back, no
    // backup is made and an existing levels.txt.bak stays as it is.
    if (const std::optional<std::string> previous = engine::Files::Read(file))
        if (!engine::Files::WriteAtomic(folder / kBackupName, *previous, reason)) {
            error = "the previous file could not be kept as " + std::string(kBackupName) + ": " +
                    reason;
            return false;
        }
    if (!engine::Files::WriteAtomic(file, Text(levels), reason)) {
        error = engine::Printable(file.string()) + ": " + reason;
        return false;
    }
    return true;
}
