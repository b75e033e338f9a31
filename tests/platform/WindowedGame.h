#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/GameWindow.h"
#include "platform/SdlSession.h"
#include "platform/VirtualDisplay.h"
#include "support/HeadlessWorld.h"

class GameDatabase;

namespace window_testing {

// The game in a real window on a virtual display of its own, stepped on the fixed clock, so a
// frame is the same picture on every run: what the screenshot tests start from.
class WindowedGame {
public:
    WindowedGame(int width, int height);
    ~WindowedGame();

    // False (with the reason) when the window did not open; Xvfb missing is the one reason a
    // test may skip.
    bool Ready(std::string& why) const;
    engine::World& World() { return headless_.World(); }
    // Steps frames, each drawn into the window.
    void Step(int frames = 1);
    // The last frame drawn.
    platform::Picture Picture() const { return window_->ReadPicture(); }

private:
    VirtualDisplay display_;
    std::unique_ptr<platform::SdlSession> session_;
    std::unique_ptr<platform::GameWindow> window_;
    std::string error_;
    testing_support::HeadlessWorld headless_;
    GameDatabase* db_ = nullptr;
};

// Compares a picture with the reference image of this name kept in the repository, with a
// tolerance for the last bits of software rendering; FUZZBOLT_UPDATE_SCREENSHOTS=1 writes the
// picture as the new reference instead (scripts/update-screenshots).
testing::AssertionResult MatchesReference(const platform::Picture& picture,
                                          const std::string& name);
// Starts `fuzzbolt play --mute` with further options on a data folder (standard error to
// <folder>/stderr.txt) and waits until it has shown its first frame.
std::unique_ptr<ChildProcess> StartPlaying(const std::filesystem::path& data,
                                           const std::vector<std::string>& options = {});
// The text of a file ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);
// True when the picture is not one flat colour in the given rows (0 top, 1 bottom).
bool HasDrawnPixels(const platform::Picture& picture, float fromRow, float toRow);

}  // namespace window_testing
