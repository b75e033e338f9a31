/*
 * Starts programs with posix_spawnp, without a shell, and collects their results. The constructor
 * and Output both build the child's environment with MergedEnvironment and turn the strings into
 * null-terminated pointer arrays with Pointers. A pid_ of -1 marks a failed start and makes the
 * other methods do nothing. Wait sets ended_ once the child is reaped, which stops the destructor
 * and Signal from using a process id the system may have given to another process.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <thread>

extern char** environ;

namespace window_testing {
namespace {

// Entries are matched by the text before '=', so an extra "LANG=C" drops an inherited "LANG=de_DE"
// and is then appended once. An inherited entry without '=' counts as a name as a whole.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& added : extra)
            replaced = replaced || added.substr(0, added.find('=')) == name;
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers lead into the strings of `texts`, so that vector must stay alive and unchanged
// until the spawn call returns. The closing null is how the exec family finds the end of argv and
// envp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> args, std::vector<std::string> environment,
                           const std::filesystem::path& errorFile) {
    std::vector<std::string> env = MergedEnvironment(environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

// After SIGKILL the waitpid still has to follow, or the dead child would stay behind as a zombie.
ChildProcess::~ChildProcess() {
    if (pid_ <= 0 || ended_)
        return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

// Polls every 20 ms without blocking, on a clock that changes to the system time don't affect. A
// time-out leaves the child running, so the caller may wait again.
std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0)
        return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            ended_ = true;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

void ChildProcess::Signal(int signal) const {
    if (pid_ > 0 && !ended_)
        kill(pid_, signal);
}

// On a time-out the child is still running when `child` goes out of scope, and its destructor
// kills it.
std::optional<int> ChildProcess::Run(std::vector<std::string> args,
                                     std::vector<std::string> environment,
                                     std::chrono::milliseconds timeout) {
    ChildProcess child(std::move(args), std::move(environment));
    return child.Wait(timeout);
}

std::string ChildProcess::Output(std::vector<std::string> args,
                                 std::vector<std::string> environment) {
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0)
        return {};
    std::vector<std::string> env = MergedEnvironment(environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the read loop below would never see the end of the
    // pipe.
    close(pipe[1]);
    std::string out;
    if (spawned == 0) {
        std::array<char, 4096> buffer{};
        ssize_t got = 0;
        // Reads to the end before waiting: a child with more output than the pipe holds would
        // otherwise block on writing while the parent waits for it.
        while ((got = read(pipe[0], buffer.data(), buffer.size())) > 0)
            out.append(buffer.data(), static_cast<std::size_t>(got));
        waitpid(pid, nullptr, 0);
    }
    close(pipe[0]);
    return out;
}

}  // namespace window_testing
