/*
 * Passes haptic calls on to the world's haptics service, with a cooldown on the single pulse only.
 */
#include "game/ui/HapticShortcut.h"

#include "engine/World.h"

void HapticShortcut::PlayHaptic() {
    const float now = static_cast<float>(GetWorld().GetTime().GameTime());
    if (now < hapticReadyTime)
        return;
    Haptics().Play(hapticType);
    // Refused calls do not extend the wait: with a cooldown of 0.5, a pulse at 10 blocks one at
    // 10.4 but not at 10.5.
    hapticReadyTime = now + hapticCooldown;
}

void HapticShortcut::PlayVibrate() {
    Haptics().Vibrate();
}

void HapticShortcut::StopAllHaptics(bool alsoRumble) {
    (void)alsoRumble;
    Haptics().StopAll();
}

void HapticShortcut::StopContinuousHaptic(bool alsoRumble) {
    (void)alsoRumble;
    Haptics().StopContinuous();
}

void HapticShortcut::SetHapticsActive(bool status) {
    Haptics().SetEnabled(status);
}

engine::Haptics& HapticShortcut::Haptics() const {
    return GetWorld().GetService<engine::Haptics>();
}
