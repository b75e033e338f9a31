#include "engine/Files.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::atomic<bool> failBeforeRename{false};
// What follows a file's name in its temporary files; mkostemp fills in the six X.
constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::string_view kTempPattern = "XXXXXX";
// More links in a row than this is a loop.
constexpr int kMaxLinkHops = 40;

std::string ErrnoText(int error) {
    return std::system_category().message(error);
}

// Retries interrupted calls, as a signal can land in the middle of any of them.
template <class Call>
auto Retry(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = Retry([&] { return ::write(fd, bytes.data(), bytes.size()); });
        if (written < 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself survive a power cut. Some file systems cannot sync a folder and say
// so with EINVAL; the rename has happened there anyway, so that is not a failure.
bool SyncFolder(const std::filesystem::path& folder, std::string& reason) {
    int fd = Retry([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) {
        reason = "cannot open the folder to sync it (" + ErrnoText(errno) + ")";
        return false;
    }
    bool ok = Retry([&] { return ::fsync(fd); }) == 0 || errno == EINVAL;
    if (!ok)
        reason = "cannot sync the folder (" + ErrnoText(errno) + ")";
    ::close(fd);
    return ok;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The file a path ends at once its links are followed (the path itself when it is no link).
std::filesystem::path FollowLinks(std::filesystem::path path) {
    std::error_code error;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return path;
        std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// The first "<path>.corrupt", "<path>.corrupt.1", ... that does not exist yet.
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& path) {
    // Numbered names keep every earlier set-aside file, so nothing of the player's is lost.
    // The game is the only writer of its folder, so checking and renaming need no lock.
    constexpr int kMaxNumber = 1000;
    for (int number = 0; number <= kMaxNumber; ++number) {
        std::filesystem::path candidate = path;
        candidate += number == 0 ? ".corrupt" : ".corrupt." + std::to_string(number);
        if (!Exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace

Files::Kind Files::KindOf(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_regular_file(status))
        return Kind::Regular;
    if (std::filesystem::is_directory(status))
        return Kind::Folder;
    if (std::filesystem::exists(status))
        return Kind::Other;
    return Exists(path) ? Kind::DanglingLink : Kind::Missing;
}

std::string_view Files::Describe(Kind kind) {
    switch (kind) {
        case Kind::Missing:
            return "missing";
        case Kind::Regular:
            return "a file";
        case Kind::Folder:
            return "a folder";
        case Kind::DanglingLink:
            return "a link to nothing";
        case Kind::Other:
            return "not a regular file";
    }
    return "not a regular file";
}

std::optional<std::string> Files::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    // Non-blocking, so a FIFO put in the file's place is refused instead of waited on.
    int fd = Retry([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> content;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) <= maxBytes) {
        std::string bytes;
        bytes.reserve(static_cast<size_t>(info.st_size));
        char buffer[16384];
        ssize_t count = 0;
        while ((count = Retry([&] { return ::read(fd, buffer, sizeof buffer); })) > 0 &&
               bytes.size() <= maxBytes)
            bytes.append(buffer, static_cast<size_t>(count));
        if (count == 0 && bytes.size() <= maxBytes)
            content = std::move(bytes);
    }
    ::close(fd);
    return content;
}

bool Files::WriteAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::string reason;
    if (WriteAtomic(path, bytes, reason))
        return true;
    Log::WarningF("Could not write {}: {}", path.string(), reason);
    return false;
}

bool Files::WriteAtomic(const std::filesystem::path& linkOrFile, std::string_view bytes,
                        std::string& reason) {
    auto fail = [&](std::string why) {
        reason = std::move(why);
        return false;
    };
    const std::filesystem::path path = FollowLinks(linkOrFile);
    if (!path.has_filename())
        return fail("the path does not name a file");
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    if (!EnsureFolder(folder))
        return fail("cannot create the folder " + folder.string());

    // A random name, made by the system: a leftover of an earlier run can never be in the way.
    std::string temp =
        (folder / path.filename()).string() + std::string(kTempInfix) + std::string(kTempPattern);
    int fd = Retry([&] { return ::mkostemp(temp.data(), O_CLOEXEC); });
    if (fd < 0)
        return fail("cannot create the temporary file (" + ErrnoText(errno) + ")");

    reason.clear();
    if (!WriteAll(fd, bytes))
        reason = "cannot write the temporary file (" + ErrnoText(errno) + ")";
    else if (Retry([&] { return ::fsync(fd); }) != 0)
        reason = "cannot sync the temporary file (" + ErrnoText(errno) + ")";
    // close can report a delayed write error (network file systems), so it is checked too.
    if (::close(fd) != 0 && reason.empty())
        reason = "cannot close the temporary file (" + ErrnoText(errno) + ")";
    if (reason.empty() && failBeforeRename)
        reason = "interrupted before the rename (test hook)";
    if (reason.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        reason = "cannot rename the temporary file over it (" + ErrnoText(errno) + ")";
    if (!reason.empty()) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new content is in place; a failed folder sync only means it may not survive a
    // power cut, and the caller may want to try again.
    return SyncFolder(folder, reason);
}

std::optional<std::filesystem::path> Files::SetAside(const std::filesystem::path& path) {
    if (!Exists(path))
        return std::nullopt;
    std::optional<std::filesystem::path> aside = FreeAsideName(path);
    if (!aside || std::rename(path.c_str(), aside->c_str()) != 0)
        return std::nullopt;
    return aside;
}

std::optional<std::filesystem::path> Files::CopyAside(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = Read(path);
    std::optional<std::filesystem::path> aside = FreeAsideName(path);
    std::string reason;
    if (!bytes || !aside || !WriteAtomic(*aside, *bytes, reason))
        return std::nullopt;
    return aside;
}

int Files::RemoveLeftovers(const std::filesystem::path& path) {
    const std::filesystem::path file = FollowLinks(path);
    const std::string prefix = file.filename().string() + std::string(kTempInfix);
    std::error_code error;
    std::filesystem::directory_iterator entries(
        file.parent_path().empty() ? "." : file.parent_path(), error);
    if (error)
        return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // Only plain files of that name: a link or a folder there is not the game's.
        if (!name.starts_with(prefix) ||
            !std::filesystem::is_regular_file(entry.symlink_status(error)))
            continue;
        if (std::filesystem::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

bool Files::EnsureFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

void Files::SetFailBeforeRenameForTests(bool fail) {
    failBeforeRename = fail;
}

}  // namespace engine
