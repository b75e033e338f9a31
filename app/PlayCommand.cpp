/*
 * Plays the game in a window, or opens one of the level-design tools in it. The check functions
 * run while the command line is parsed, and later code relies on their having accepted the values.
 * Run loads the content before it opens a window, connects sound, rumble, network and browser to
 * the world's services, loads the scene and hands control to the game loop. Afterwards it takes
 * these apart in a fixed order, so that whatever uses the world goes before it and the SDL session
 * goes last.
 */
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <ostream>

#include "app/ExitCode.h"
#include "app/GameBoot.h"
#include "app/WholeNumberOption.h"
#include "engine/Audio.h"
#include "engine/Browser.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Network.h"
#include "engine/World.h"
#include "game/tools/AutoPlayer.h"
#include "game/ui/MSafeArea.h"
#include "platform/ControllerRumble.h"
#include "platform/GameLoop.h"
#include "platform/GameWindow.h"
#include "platform/SdlAudioDevice.h"
#include "platform/SdlSession.h"
#include "platform/SystemNetwork.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneList.h"

namespace app {
namespace {

constexpr int kLargestSide = 16384;
constexpr glm::ivec2 kDefaultSize{540, 960};

// The phones `--device` previews, by the names the command line takes.
struct PreviewedPhone {
    const char* name;
    MSafeArea::SimDevice sim;
    glm::ivec2 screen;
};
constexpr PreviewedPhone kPhones[] = {
    {"iphonex", MSafeArea::SimDevice::iPhoneX, MSafeArea::kIPhoneXSize},
    {"iphonexsmax", MSafeArea::SimDevice::iPhoneXsMax, MSafeArea::kIPhoneXsMaxSize},
    {"pixel3xl", MSafeArea::SimDevice::Pixel3XL_LSL, MSafeArea::kPixel3XLSize},
};

// The match is exact and case-sensitive. The result points into the constant table, so it stays
// valid for the whole run; nullptr means that the name is unknown.
const PreviewedPhone* FindPhone(const std::string& name) {
    for (const PreviewedPhone& phone : kPhones)
        if (name == phone.name)
            return &phone;
    return nullptr;
}

std::string CheckDevice(const std::string& text) {
    if (FindPhone(text))
        return {};
    // Built from the table, so a phone added to kPhones appears in the message by itself.
    std::string names;
    for (const PreviewedPhone& phone : kPhones)
        names += std::string(names.empty() ? "" : ", ") + phone.name;
    return "must be one of " + names + ", not '" + text + "'";
}

constexpr int kSmallestSide = 64;

// "WxH" with both sides in range.
std::optional<glm::ivec2> ParseSize(const std::string& text) {
    int width = 0, height = 0;
    // The extra character detects trailing text: "540x960" fills three values, "540x960px" fills
    // four and "540" only one, and just three is accepted.
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &extra) != 3 || x != 'x')
        return std::nullopt;
    // The %d conversion skips leading spaces and takes a sign, so "+540x960" gets past the scan
    // above and is refused here.
    if (text.find_first_not_of("0123456789x") != std::string::npos)
        return std::nullopt;
    // The smaller side is held to the lower limit and the larger to the upper, which covers both
    // sides: 63x960 fails on the first test.
    if (std::min(width, height) < kSmallestSide || std::max(width, height) > kLargestSide)
        return std::nullopt;
    return glm::ivec2(width, height);
}

std::string CheckSize(const std::string& text) {
    if (ParseSize(text))
        return {};
    // The limits are written out in this text, so it must change together with kSmallestSide and
    // kLargestSide.
    return "must be WIDTHxHEIGHT in pixels, each from 64 to 16384, like 540x960, not '" + text +
           "'";
}

// A .png file in a folder that exists.
std::string CheckScreenshot(const std::string& text) {
    const std::filesystem::path path(text);
    std::string extension = path.extension().string();
    // The extension is compared in lower case, so SHOT.PNG is accepted. The character is taken as
    // unsigned because std::tolower is undefined for negative values other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".png")
        return "must be a .png file, not '" + text + "'";
    std::error_code ec;
    // A bare file name has no parent path and means the current folder.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    if (!std::filesystem::is_directory(folder, ec))
        return "the folder '" + folder.string() + "' does not exist";
    return {};
}

// Installs the speakers unless muted or missing; the game then plays silent.
void StartSound(platform::SdlSession& session, engine::World& world, bool mute) {
    if (mute) {
        engine::Log::Info("Sound is off (--mute)");
        return;
    }
    if (!session.StartAudio())
        return;
    // The device depends on the session's audio, started just above, so Run has to take it out of
    // the world again before the session ends.
    if (auto device = platform::SdlAudioDevice::Open())
        world.GetService<engine::Audio>().SetDevice(std::move(device));
}

// The window of a run: the size asked for, and the phone it previews.
platform::WindowOptions WindowFor(const std::string& size, const std::string& device,
                                  bool fullscreen, bool vsync) {
    platform::WindowOptions window;
    window.fullscreen = fullscreen;
    window.vsync = vsync;
    const PreviewedPhone* phone = device.empty() ? nullptr : FindPhone(device);
    // A given --size wins, a previewed phone without one passes a zero size, and otherwise the
    // default applies. The result of ParseSize is used unchecked, which holds only because
    // CheckSize refused bad text during parsing.
    window.size = !size.empty() ? *ParseSize(size) : phone ? glm::ivec2(0) : kDefaultSize;
    if (phone) {
        const engine::ScreenRect safe = MSafeArea::SimulatedAreas(phone->sim)[0];
        window.device =
            platform::DevicePreview{phone->screen, {safe.x, safe.y, safe.width, safe.height}};
    }
    return window;
}

}  // namespace

void PlayCommand::AddOptions(CLI::App& subcommand) {
    subcommand.add_option("--size", size_, "Window size in pixels (default: 540x960)")
        ->type_name("WxH")
        ->check(CheckSize);
    subcommand.add_flag("--fullscreen", fullscreen_, "Fill the screen");
    subcommand.add_flag("--mute", mute_, "Play without sound");
    subcommand.add_flag("--no-ads", noAds_,
                        "Play without advertisements (rewarded offers grant at once)");
    AddWholeNumberOption(subcommand, "--frames", frames_, 1, std::numeric_limits<int>::max(),
                         "Draw this many frames, then quit (saving as on quit)")
        ->type_name("N");
    subcommand.add_option("--screenshot", screenshot_, "Write the last frame to FILE.png")
        ->type_name("FILE.png")
        ->check(CheckScreenshot);
    subcommand.add_flag("--report-frames", reportFrames_,
                        "At exit print: frames: N p50_ms: X p95_ms: Y p99_ms: Z max_ms: W");
    subcommand.add_flag("--autoplay", autoplay_, "Let the autoplay bot play in the window");
    // The transformer replaces the word by its scene number before it is stored, so scene_ can go
    // straight to LoadScene. Without the option scene_ keeps its initial value.
    subcommand.add_option("--tool", scene_, "Open a level-design tool instead of the game")
        ->type_name("draw-mode|cubes")
        ->transform(CLI::CheckedTransformer(std::map<std::string, int>{
            {"draw-mode", scenes::kDrawModeToolScene}, {"cubes", scenes::kCubeBoardScene}}));
    subcommand
        .add_option("--device", device_,
                    "Preview a phone: its screen's shape and safe area (iphonex, iphonexsmax, "
                    "pixel3xl)")
        ->type_name("NAME")
        ->check(CheckDevice);
}

int PlayCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // Taken before any work, so that the start time given to the loop includes checking the
    // folders, loading the content and opening the window.
    const auto started = std::chrono::steady_clock::now();
    if (!GameBoot::PrepareFolders(options, err))
        return kExitUsageError;
    // Declared first so SDL outlives the world, whose audio device it runs.
    std::unique_ptr<platform::SdlSession> session;
    // Broken data is reported before anything else, as the game would refuse it at start.
    std::unique_ptr<engine::World> world =
        GameBoot::Start(options, err, std::make_unique<engine::RealClock>());
    if (!world)
        return kExitBrokenContent;
    std::string error;
    session = platform::SdlSession::Start(error);
    std::unique_ptr<platform::GameWindow> window;
    // Vsync is off while frames are measured, since waiting for the display would otherwise set
    // the reported times. If no session started, the window stays null and the check below reports
    // the session's error.
    if (session)
        window = platform::GameWindow::Open(
            WindowFor(size_, device_, fullscreen_, /*vsync=*/!reportFrames_), error);
    if (!window) {
        err << "fuzzbolt: play: no display to open the window on (" << error
            << "); set DISPLAY, or use `fuzzbolt autoplay` to play headless\n";
        return kExitUsageError;
    }
    StartSound(*session, *world, mute_);
    // Held in an optional so that it can be destroyed by hand before the world, whose haptics
    // service it was given.
    std::optional<platform::ControllerRumble> rumble;
    rumble.emplace(world->GetService<engine::Haptics>());
    world->GetService<engine::Network>().SetProbe(platform::SystemNetwork::InternetAvailable);
    world->GetService<engine::Browser>().SetOpener(engine::Browser::OpenWithSystem);
    window->ApplyScreen(*world);
    // The scene loads only after the services are connected and the screen is applied, so its
    // first code already finds them in place.
    world->LoadScene(scene_);
    if (noAds_)
        scenes::SwitchOffAdvertising(*world);

    platform::GameLoop loop(*world, *window);
    platform::LoopOptions run;
    run.frames = frames_;
    run.screenshot = screenshot_;
    run.measure = reportFrames_;
    run.startedAt = started;
    // The bot plays on until the window closes (or the frames run out), as a demo and soak test.
    std::optional<AutoPlayer> bot;
    if (autoplay_) {
        bot.emplace(*world, std::numeric_limits<int>::max());
        // The lambda refers to the local bot, so it may be called only during loop.Run; the bot is
        // destroyed right after that.
        run.beforeStep = [&bot] { bot->Step(); };
    }
    const bool written = loop.Run(run, error);
    if (reportFrames_)
        out << loop.Times().Report() << "\n";
    // The bot lets go of the world's services before the world goes.
    bot.reset();
    // The audio device is dropped while both the world and the SDL session still exist.
    world->GetService<engine::Audio>().SetDevice(nullptr);
    rumble.reset();
    world.reset();
    window.reset();
    if (!written) {
        err << "fuzzbolt: play: --screenshot: " << error << "\n";
        return kExitUsageError;
    }
    // Asked after the world is gone, so a save that fails during shutdown counts too. A failed
    // screenshot has already returned above, so its code takes precedence over unsaved progress.
    return GameBoot::ExitCode(kExitOk, options, err);
}

}  // namespace app
