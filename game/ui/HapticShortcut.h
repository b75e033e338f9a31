#pragma once

#include "engine/Behaviour.h"
#include "engine/Haptics.h"

// A haptic pulse of one kind with a cooldown, for code, buttons and toggles to play. Everything
// goes through the world's haptics, so the vibration setting silences it too.
class HapticShortcut : public engine::Behaviour {
public:
    // Plays the pulse unless the last one is less than the cooldown ago (game time).
    void PlayHaptic();
    // One plain vibration.
    void PlayVibrate();
    // Stops every pulse and vibration; a controller's rumble always stops with them, so the
    // flag changes nothing.
    void StopAllHaptics(bool alsoRumble);
    // Stops a continuous vibration; a controller's rumble always stops with it.
    void StopContinuousHaptic(bool alsoRumble);
    // Switches the world's haptics on or off.
    void SetHapticsActive(bool status);

    engine::HapticKind hapticType = engine::HapticKind::Selection;
    float hapticCooldown = 0.f;   // seconds
    float hapticReadyTime = 0.f;  // game time before which PlayHaptic plays nothing

private:
    engine::Haptics& Haptics() const;
};
