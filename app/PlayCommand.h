#pragma once

#include <filesystem>
#include <string>

#include "app/Command.h"
#include "scenes/SceneList.h"

namespace app {

// `fuzzbolt play`: opens the game in a window.
class PlayCommand : public Command {
public:
    // "play".
    std::string_view Name() const override { return "play"; }
    // The help line.
    std::string_view Description() const override { return "Open the game in a window"; }
    // --size, --fullscreen, --mute, --no-ads, --frames, --screenshot, --report-frames,
    // --autoplay, --device, --tool.
    void AddOptions(CLI::App& subcommand) override;
    // Opens the window and runs the game until it is closed.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;

private:
    std::string size_;  // empty: 540x960, or a previewed phone fitted to the display
    std::string device_;
    bool fullscreen_ = false;
    bool mute_ = false;
    int frames_ = 0;
    std::string screenshot_;
    bool reportFrames_ = false;
    bool autoplay_ = false;
    bool noAds_ = false;
    int scene_ = scenes::kMainScene;  // the game, or a tool's scene
};

}  // namespace app
