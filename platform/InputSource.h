#pragma once

#include <cstdint>
#include <optional>

#include "engine/Input.h"

union SDL_Event;
namespace engine {
class World;
}

namespace platform {

class Viewport;

// Turns the window's events into the engine's input and the application's lifecycle: mouse and
// the first touch drive the primary pointer, the right button the secondary one, keys the keys
// the game reads (Escape is the back key). Losing focus or being minimised pauses the
// application, getting them back resumes it; closing the window or SIGINT / SIGTERM asks to
// quit.
class InputSource {
public:
    // What an event asks of the loop.
    enum class Outcome { None, Quit, Resized };

    explicit InputSource(engine::World& world) : world_(world) {}

    // Handles one SDL event, with the view to place pointer positions.
    Outcome Handle(const SDL_Event& event, const Viewport& view);
    // True while minimised: nothing needs drawing.
    bool IsMinimised() const { return minimised_; }

    // The engine key of an SDL key code, if the game reads it.
    static std::optional<engine::Key> KeyOf(std::int32_t sdlKey);

private:
    void SetPaused(bool focusLost, bool minimised);

    engine::World& world_;
    bool focusLost_ = false;
    bool minimised_ = false;
    std::optional<std::int64_t> finger_;  // the touch that drives the pointer
};

}  // namespace platform
