/*
 * Starts an Xvfb server for a test and stops it again. The constructor launches the server through
 * a shell, polls a file until a display number can be read from it, then exports that number as
 * DISPLAY. The destructor asks the server to end and waits for it. An empty name_ marks a display
 * that never came up, whether the program is missing or reported no number.
 */
#include "platform/VirtualDisplay.h"

#include <unistd.h>

#include <fmt/format.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/TempDir.h"

namespace window_testing {

bool VirtualDisplay::Missing() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (access((std::filesystem::path(folder) / "Xvfb").c_str(), X_OK) == 0)
            return false;
    return true;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    if (Missing())
        return;
    // Xvfb picks a free display and writes its number into the file we hand it.
    testing_support::TempDir folder;
    const std::filesystem::path number = folder.Path() / "display";
    // `3>` opens the number file as the descriptor that -displayfd names. `exec` replaces the
    // shell with Xvfb, so the SIGTERM sent later reaches the server and not a shell in front of
    // it.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            "sh", "-c",
            fmt::format("exec Xvfb -displayfd 3 -nolisten tcp -screen 0 {}x{}x24 3>\"{}\"", width,
                        height, number.string())},
        std::vector<std::string>{}, folder.Path() / "xvfb.log");
    // Waits at most 200 x 25 ms = 5 s. The file is opened anew each round because it may not exist
    // yet or still be empty.
    for (int i = 0; i < 200 && name_.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(number);
        int display = -1;
        if (in >> display)
            name_ = fmt::format(":{}", display);
    }
    if (!name_.empty())
        setenv("DISPLAY", name_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    if (server_) {
        server_->Signal(SIGTERM);
        server_->Wait(std::chrono::seconds(5));
    }
}

}  // namespace window_testing
