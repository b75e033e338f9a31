/*
 * Runs the game inside the test process in a window on its own virtual display, and holds the
 * helpers that the window tests share. The constructor goes in a fixed order: display, SDL
 * session, window, game content, then the hook that draws on each world step. If one of the first
 * three fails, window_ stays null and error_ keeps the reason for Ready to hand out. Step then
 * advances the frames, and MatchesReference judges a picture read back from the window.
 * StartPlaying takes the other way and launches the game as a separate program.
 */
#include "platform/WindowedGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/World.h"
#include "platform/PictureFile.h"
#include "scenes/GameSetup.h"

namespace window_testing {
namespace {

// A pixel differs when a channel is off by more than this; a picture matches when few do.
constexpr int kChannelTolerance = 48;
constexpr double kDifferingShare = 0.02;

}  // namespace

WindowedGame::WindowedGame(int width, int height) : display_(width, height) {
    if (!display_.Available()) {
        error_ = VirtualDisplay::Missing() ? "Xvfb is not installed" : "Xvfb did not start";
        return;
    }
    // SDL finds the X server through DISPLAY, which display_ has set by now, so the session cannot
    // start earlier.
    session_ = platform::SdlSession::Start(error_);
    if (session_)
        window_ = platform::GameWindow::Open({{width, height}, false, false, {}}, error_);
    if (!window_)
        return;
    std::string contentError;
    db_ = scenes::SetUpGame(World(), FUZZBOLT_SOURCE_CONTENT_DIR, contentError);
    EXPECT_NE(db_, nullptr) << contentError;
    window_->ApplyScreen(World());
    // The hook keeps `this`, so the object must stay where it is for as long as the world can
    // step.
    World().AddFrameHook(engine::FramePhase::Render, [this] { window_->Draw(World()); });
}

// Fields are destroyed in reverse order of declaration: the world with its hook, then the window,
// the SDL session and last the display they run on. Reordering them in the class would break this.
WindowedGame::~WindowedGame() = default;

bool WindowedGame::Ready(std::string& why) const {
    why = error_;
    return window_ != nullptr;
}

void WindowedGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        World().Step();
        // Leaves the last frame unpresented for Picture to read, since a drawn buffer need not
        // keep its contents once it is presented. Step(3) presents after the first and second
        // frames only.
        if (i + 1 < frames)
            window_->Present();
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<ChildProcess> StartPlaying(const std::filesystem::path& data,
                                           const std::vector<std::string>& options) {
    std::vector<std::string> command{FUZZBOLT_BINARY, "--data-dir", data.string(), "play",
                                     "--mute"};
    // The options come after `play`, so they are read as options of that command.
    command.insert(command.end(), options.begin(), options.end());
    auto game =
        std::make_unique<ChildProcess>(command, std::vector<std::string>{}, data / "stderr.txt");
    // Waits at most 200 x 50 ms = 10 s for this text in the log, which must match the program's
    // own message. The process is returned even when the text never came, so callers check it
    // themselves.
    for (int i = 0;
         i < 200 && ReadFile(data / "stderr.txt").find("First frame") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return game;
}

bool HasDrawnPixels(const platform::Picture& picture, float fromRow, float toRow) {
    const int first = static_cast<int>(fromRow * static_cast<float>(picture.height));
    const int last = static_cast<int>(toRow * static_cast<float>(picture.height));
    // Starting from the opposite ends makes an empty range of rows give 0 - 765, which counts as
    // nothing drawn.
    int lowest = 255 * 3, highest = 0;
    for (int y = std::max(first, 0); y < std::min(last, picture.height); ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto* p = &picture.rgba[static_cast<std::size_t>((y * picture.width + x) * 4)];
            const int sum = p[0] + p[1] + p[2];
            lowest = std::min(lowest, sum);
            highest = std::max(highest, sum);
        }
    // The sums of three channels must spread by more than 60, about 20 a channel. Sums of 300 and
    // 350 still count as flat, and so do pure red and pure green, whose sums are equal.
    return highest - lowest > 60;
}

testing::AssertionResult MatchesReference(const platform::Picture& picture,
                                          const std::string& name) {
    const std::filesystem::path reference =
        std::filesystem::path(FUZZBOLT_SCREENSHOT_DIR) / (name + ".png");
    std::string error;
    // Being set is enough, whatever the value.
    if (std::getenv("FUZZBOLT_UPDATE_SCREENSHOTS")) {
        if (!platform::PictureFile::WritePng(picture, reference, error))
            return testing::AssertionFailure() << error;
        return testing::AssertionSuccess() << "wrote " << reference;
    }
    const std::optional<platform::Picture> expected =
        platform::PictureFile::ReadPng(reference, error);
    if (!expected)
        return testing::AssertionFailure() << error << " (make it with scripts/update-screenshots)";
    const std::filesystem::path actual =
        std::filesystem::path(FUZZBOLT_SCREENSHOT_OUT) / (name + ".png");
    std::filesystem::create_directories(actual.parent_path());
    // Written before the checks below, so their failure messages can point to the picture.
    platform::PictureFile::WritePng(picture, actual, error);
    // Must come before the loop, which uses the picture's indexes on the reference as well.
    if (expected->width != picture.width || expected->height != picture.height)
        return testing::AssertionFailure()
               << name << ": " << picture.width << "x" << picture.height << " against "
               << expected->width << "x" << expected->height << "; see " << actual;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        // A pixel counts once, by its worst channel, and alpha is left out. A difference of 48
        // still passes, 49 does not.
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(picture.rgba[i + c] - expected->rgba[i + c]));
        differing += worst > kChannelTolerance ? 1 : 0;
    }
    // At 360x640 there are 230400 pixels, so 4608 of them may differ and 4609 fail.
    const double share =
        static_cast<double>(differing) / static_cast<double>(picture.rgba.size() / 4);
    if (share > kDifferingShare)
        return testing::AssertionFailure()
               << name << ": " << share * 100 << "% of the pixels differ from " << reference
               << "; see " << actual << " (scripts/update-screenshots after a wanted change)";
    return testing::AssertionSuccess();
}

}  // namespace window_testing
