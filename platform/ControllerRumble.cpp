/*
 * Turns haptic calls into rumble on a game controller through SDL. The constructor brings up SDL's
 * controller part and subscribes to the haptics' event; from then on each call is mapped to motor
 * strengths and a length, and sent to the controller that is open at that moment. The controller
 * is looked up on each call, which is how unplugging and replugging are handled.
 */
#include "platform/ControllerRumble.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"

namespace platform {
namespace {

// Scales 0 to 1 onto SDL's 16-bit range, so 0.5 becomes 32767. The clamp comes first because a
// value outside the range would not fit the cast.
Uint16 Motor(float strength) {
    return static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 0xFFFF);
}

}  // namespace

ControllerRumble::ControllerRumble(engine::Haptics& haptics) : haptics_(haptics) {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_)
        engine::Log::InfoF("No game controllers ({}): vibration is only recorded", SDL_GetError());
    // Added even when SDL failed to start: Play then finds no controller and returns. The listener
    // holds this object's address, so it must be removed before the object goes.
    listener_ = haptics_.Sent.AddListener([this](const engine::HapticCall& call) { Play(call); });
}

ControllerRumble::~ControllerRumble() {
    // Teardown order matters: first no more calls can arrive, then the controller is closed, and
    // only then is the SDL part that owns it shut down.
    haptics_.Sent.RemoveListener(listener_);
    if (controller_)
        SDL_GameControllerClose(controller_);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Rumble ControllerRumble::RumbleOf(const engine::HapticCall& call) {
    using engine::HapticKind;
    // The action decides first, and the kind counts only for Play: Vibrate is full strength for
    // 400 ms whatever its kind.
    switch (call.action) {
        case engine::HapticAction::Vibrate:
            return {1.f, 1.f, 400};
        case engine::HapticAction::StopAll:
        case engine::HapticAction::StopContinuous:
            return {};
        case engine::HapticAction::Play:
            break;
    }
    switch (call.kind) {
        case HapticKind::Selection:
            return {0.1f, 0.3f, 30};
        case HapticKind::Success:
            return {0.4f, 0.6f, 120};
        case HapticKind::Warning:
            return {0.5f, 0.5f, 150};
        case HapticKind::Failure:
            return {0.8f, 0.6f, 250};
        case HapticKind::LightImpact:
            return {0.2f, 0.4f, 40};
        case HapticKind::MediumImpact:
            return {0.45f, 0.6f, 60};
        case HapticKind::HeavyImpact:
            return {0.8f, 0.9f, 90};
        case HapticKind::RigidImpact:
            return {0.3f, 1.f, 35};
        case HapticKind::SoftImpact:
            return {0.5f, 0.2f, 80};
        case HapticKind::None:
            break;
    }
    return {};
}

void ControllerRumble::Play(const engine::HapticCall& call) {
    _SDL_GameController* controller = Controller();
    if (!controller)
        return;
    const Rumble rumble = RumbleOf(call);
    // A new rumble replaces the one still running, so the zero strengths of a stop silence the
    // motors at once.
    SDL_GameControllerRumble(controller, Motor(rumble.low), Motor(rumble.high),
                             rumble.milliseconds);
}

_SDL_GameController* ControllerRumble::Controller() {
    if (!started_)
        return nullptr;
    // An open handle outlives its device being unplugged, so attachment is checked on each call; a
    // stale handle is closed before another is looked for.
    if (controller_ && SDL_GameControllerGetAttached(controller_))
        return controller_;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    // Ends at the first controller that opens; if opening fails the pointer stays null and the
    // next joystick is tried.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i))
            controller_ = SDL_GameControllerOpen(i);
    // Reached only after a fresh search, so the name is logged once per opening and not on every
    // call.
    if (controller_)
        engine::Log::InfoF("Vibration rumbles {}", SDL_GameControllerName(controller_));
    return controller_;
}

}  // namespace platform
