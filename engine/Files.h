#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// File helpers for the game's own data. None of them throws.
//
// WriteAtomic leaves either the old or the new file after a crash, never a mix: it writes
// "<name>.tmp-<pid>-<n>" in the target's folder, syncs it, renames it over the target and
// syncs the folder. On failure it removes the temporary file, keeps the previous file and logs
// one warning "Could not write <path>: <reason>".
//
// SetAside never deletes anything: it renames to "<path>.corrupt", or to the first free
// "<path>.corrupt.1", "<path>.corrupt.2", ... when earlier ones are still there.
class Files {
public:
    // The whole content of a regular file; empty when missing or unreadable.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // Replaces the file with the bytes atomically, creating missing folders; false on failure.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
    // Renames an unreadable file out of the way; the new path, or empty when it cannot.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path);
    // Creates the folder and its parents when missing; true when it exists as a folder.
    static bool EnsureFolder(const std::filesystem::path& folder);

    // Tests only: makes WriteAtomic fail after the temporary file is synced, before the rename.
    static void SetFailBeforeRenameForTests(bool fail);
};

}  // namespace engine
