#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// File helpers for the game's own data. None of them throws, and none of them blocks on a
// FIFO or a device: only regular files are opened.
//
// WriteAtomic leaves either the old or the new file after a crash, never a mix: it writes a
// fresh "<name>.tmp-<random>" in the target's folder, syncs it, renames it over the target and
// syncs the folder. A target that is a link is written through to the file it points at. On
// failure it removes the temporary file, keeps the previous file and (in the logging form)
// logs one warning "Could not write <path>: <reason>".
//
// SetAside never deletes anything: it renames to "<path>.corrupt", or to the first free
// "<path>.corrupt.1", "<path>.corrupt.2", ... when earlier ones are still there. CopyAside
// does the same with a copy, leaving the file in place.
class Files {
public:
    // What a path names, links followed.
    enum class Kind { Missing, Regular, Folder, DanglingLink, Other };

    // What is at the path.
    static Kind KindOf(const std::filesystem::path& path);
    // A few words for messages: "a folder", "a link to nothing", "not a regular file".
    static std::string_view Describe(Kind kind);
    // The whole content of a regular file of at most `maxBytes`; empty when missing, not a
    // regular file, larger or unreadable.
    static std::optional<std::string> Read(
        const std::filesystem::path& path,
        std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
    // Replaces the file with the bytes atomically, creating missing folders; false on failure.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
    // The same without the warning: on failure `reason` says why.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes,
                            std::string& reason);
    // Renames an unreadable file out of the way; the new path, or empty when it cannot.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path);
    // Copies a file beside itself under the first free set-aside name; empty when it cannot.
    static std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& path);
    // Removes what interrupted writes of this file left behind ("<name>.tmp-*"); how many.
    static int RemoveLeftovers(const std::filesystem::path& path);
    // Creates the folder and its parents when missing; true when it exists as a folder.
    static bool EnsureFolder(const std::filesystem::path& folder);

    // Tests only: makes WriteAtomic fail after the temporary file is synced, before the rename.
    static void SetFailBeforeRenameForTests(bool fail);
};

}  // namespace engine
