#pragma once

#include <cstdint>

#include "engine/Event.h"
#include "engine/Haptics.h"

struct _SDL_GameController;

namespace platform {

// How hard and how long a game controller rumbles: its low- and high-frequency motors, 0 to 1.
struct Rumble {
    float low = 0;
    float high = 0;
    std::uint32_t milliseconds = 0;

    bool operator==(const Rumble&) const = default;
};

// The desktop's vibration: every haptic call that gets through the world's haptics (so not while
// the vibration setting is off) rumbles the first connected game controller. Without one the
// calls are only recorded, as headless. Controllers plugged in later are found on the next call.
class ControllerRumble {
public:
    explicit ControllerRumble(engine::Haptics& haptics);
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // What a haptic call feels like on a controller; stops are a rumble of nothing.
    static Rumble RumbleOf(const engine::HapticCall& call);

private:
    void Play(const engine::HapticCall& call);
    // The open controller, opening the first connected one when there is none.
    _SDL_GameController* Controller();

    engine::Haptics& haptics_;
    engine::ListenerToken listener_;
    _SDL_GameController* controller_ = nullptr;
    bool started_ = false;  // SDL's controller part is up
};

}  // namespace platform
