#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/FrameTimes.h"

namespace engine {
class World;
}

namespace platform {

class GameWindow;

// How long a windowed run goes and what it leaves behind.
struct LoopOptions {
    int frames = 0;                    // stop after this many frames; 0 runs until closed
    std::filesystem::path screenshot;  // write the last frame here as PNG; empty for none
    bool measure = false;              // run flat out (no frame cap) to measure frame times
    std::function<void()> beforeStep;  // called before every world step (the autoplay bot)
    // Asked when the window is closed (or SIGINT / SIGTERM arrive): false goes on running, so
    // the game can ask the player first. Empty quits at once.
    std::function<bool()> allowQuit;
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// The game's frame loop in a window: window events become input, each world step draws the
// frame (the window hooks into the world's render step), the frame is shown and its time taken.
// It ends when the window is closed, SIGINT or SIGTERM arrive, or the frame count is reached,
// and then quits the world so the quit save runs.
class GameLoop {
public:
    GameLoop(engine::World& world, GameWindow& window) : world_(world), window_(window) {}

    // Runs to the end; false with the reason in `error` when the screenshot could not be
    // written (the run itself still ended cleanly).
    bool Run(const LoopOptions& options, std::string& error);
    // The length of every frame that was run.
    const FrameTimes& Times() const { return times_; }

private:
    engine::World& world_;
    GameWindow& window_;
    FrameTimes times_;
};

}  // namespace platform
