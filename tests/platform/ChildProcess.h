#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace window_testing {

// A program the window tests start (the game, the virtual display, the clicker), without a
// shell. Its standard error can go to a file. The destructor ends it if it still runs.
class ChildProcess {
public:
    // Starts `args[0]` (looked up on PATH) with extra environment entries "NAME=value".
    ChildProcess(std::vector<std::string> args, std::vector<std::string> environment = {},
                 const std::filesystem::path& errorFile = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when it could not be started.
    bool Started() const { return pid_ > 0; }
    // Waits for it to end; its exit code, or nullopt when it did not end in time (or died of a
    // signal).
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // Sends a signal.
    void Signal(int signal) const;
    // Runs a program to its end and returns its exit code (nullopt on a time-out).
    static std::optional<int> Run(std::vector<std::string> args,
                                  std::vector<std::string> environment = {},
                                  std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The standard output of a program run to its end ("" when it fails).
    static std::string Output(std::vector<std::string> args,
                              std::vector<std::string> environment = {});

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

}  // namespace window_testing
