#include "engine/Files.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace engine {
namespace {

std::atomic<bool> failBeforeRename{false};
// Two saves in one process must never pick the same temporary name.
std::atomic<unsigned long> tempCounter{0};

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

}  // namespace

std::optional<std::string> Files::Read(const std::filesystem::path& path) {
    int fd = Retry([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> content;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string bytes;
        bytes.reserve(static_cast<size_t>(info.st_size));
        char buffer[16384];
        ssize_t count = 0;
        while ((count = Retry([&] { return ::read(fd, buffer, sizeof buffer); })) > 0)
            bytes.append(buffer, static_cast<size_t>(count));
        if (count == 0)
            content = std::move(bytes);
    }
    ::close(fd);
    return content;
}

bool Files::WriteAtomic(const std::filesystem::path& path, std::string_view bytes) {
    auto fail = [&](const std::string& reason) {
        Log::WarningF("Could not write {}: {}", path.string(), reason);
        return false;
    };
    if (!path.has_filename())
        return fail("the path does not name a file");
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    if (!EnsureFolder(folder))
        return fail("cannot create the folder " + folder.string());

    std::filesystem::path temp =
        folder / (path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                  std::to_string(tempCounter.fetch_add(1)));
    int fd =
        Retry([&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
    if (fd < 0)
        return fail("cannot create the temporary file (" + ErrnoText(errno) + ")");

    std::string reason;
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
        return fail(reason);
    }
    // The new content is in place; a failed folder sync only means it may not survive a
    // power cut, and the caller may want to try again.
    if (!SyncFolder(folder, reason))
        return fail(reason);
    return true;
}

std::optional<std::filesystem::path> Files::SetAside(const std::filesystem::path& path) {
    if (!Exists(path))
        return std::nullopt;
    // Numbered names keep every earlier set-aside file, so nothing of the player's is lost.
    // The game is the only writer of its folder, so checking and renaming need no lock.
    constexpr int kMaxNumber = 1000;
    for (int number = 0; number <= kMaxNumber; ++number) {
        std::filesystem::path candidate = path;
        candidate += number == 0 ? ".corrupt" : ".corrupt." + std::to_string(number);
        if (Exists(candidate))
            continue;
        if (std::rename(path.c_str(), candidate.c_str()) != 0)
            return std::nullopt;
        return candidate;
    }
    return std::nullopt;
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
