/*
 * Finds its toggle when created and plays the inherited pulse on each change, ignoring the new
 * value; the cooldown still applies.
 */
#include "game/ui/HapticShortcutToggle.h"

#include "engine/SceneObject.h"
#include "engine/Toggle.h"

void HapticShortcutToggle::OnCreate() {
    if (!toggle)
        toggle = GetSceneObject().GetComponent<engine::Toggle>();
    if (toggle)
        toggle->onValueChanged.AddListener(this, &HapticShortcutToggle::OnToggleChanged);
}

void HapticShortcutToggle::OnToggleChanged(bool) {
    PlayHaptic();
}
