/*
 * Finds its button when created and ties each click to the inherited pulse, cooldown included.
 */
#include "game/ui/HapticShortcutButton.h"

#include "engine/Button.h"
#include "engine/SceneObject.h"

void HapticShortcutButton::OnCreate() {
    if (!btn)
        btn = GetSceneObject().GetComponent<engine::Button>();
    if (btn)
        btn->onClick.AddListener(static_cast<HapticShortcut*>(this), &HapticShortcut::PlayHaptic);
}
