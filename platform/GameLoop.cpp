#include "platform/GameLoop.h"

#include <SDL.h>

#include <optional>
#include <thread>

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/GameWindow.h"
#include "platform/InputSource.h"
#include "platform/PictureFile.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Frames per second to hold to when nothing else paces the loop.
constexpr int kDefaultFrameCap = 120;

}  // namespace

bool GameLoop::Run(const LoopOptions& options, std::string& error) {
    InputSource source(world_);
    const int hook = world_.AddFrameHook(engine::FramePhase::Render, [this, &source] {
        if (!source.IsMinimised())
            window_.Draw(world_);
    });
    window_.ApplyScreen(world_);
    std::optional<Picture> lastFrame;
    bool quit = false;
    int frame = 0;
    while (!quit && !world_.HasQuit()) {
        SDL_Event event;
        // Minimised, there is nothing to show: wait for the window to come back.
        // Closing the window sends two quit events (the window's, then the application's):
        // one question for both.
        bool quitAsked = false;
        if (source.IsMinimised() && SDL_WaitEventTimeout(&event, 100))
            quitAsked = source.Handle(event, window_.View()) == InputSource::Outcome::Quit;
        while (SDL_PollEvent(&event)) {
            const InputSource::Outcome outcome = source.Handle(event, window_.View());
            if (outcome == InputSource::Outcome::Quit)
                quitAsked = true;
            else if (outcome == InputSource::Outcome::Resized)
                window_.Refit();
        }
        quit = quitAsked && (!options.allowQuit || options.allowQuit());
        if (quit)
            break;
        if (source.IsMinimised())
            continue;
        const Clock::time_point start = Clock::now();
        if (options.beforeStep)
            options.beforeStep();
        world_.Step();
        ++frame;
        const bool last = options.frames > 0 && frame >= options.frames;
        if (last && !options.screenshot.empty())
            lastFrame = window_.ReadPicture();
        window_.Present();
        const double took = MillisecondsSince(start);
        times_.Add(took);
        if (frame == 1)
            engine::Log::InfoF("First frame shown {:.0f} ms after start",
                               MillisecondsSince(options.startedAt));
        if (last)
            break;
        const int target = world_.GetTime().TargetFrameRate();
        // Measured runs are never held back, whatever frame rate the game asks for.
        const int cap = options.measure ? 0 : target > 0 ? target : kDefaultFrameCap;
        if (cap > 0 && took < 1000.0 / cap)
            std::this_thread::sleep_for(
                std::chrono::duration<double, std::milli>(1000.0 / cap - took));
    }
    // Closed early: the screenshot shows the world as it was left.
    if (quit && !options.screenshot.empty() && !world_.HasQuit()) {
        window_.Draw(world_);
        lastFrame = window_.ReadPicture();
    }
    world_.RemoveFrameHook(hook);
    if (!world_.HasQuit())
        world_.Quit();
    if (options.screenshot.empty())
        return true;
    if (!lastFrame) {
        error = "no frame was drawn, so there is no screenshot";
        return false;
    }
    return PictureFile::WritePng(*lastFrame, options.screenshot, error);
}

}  // namespace platform
