/*
 * Keeps two pictures in opposite states by following a toggle's change event.
 */
#include "game/ui/UISettingsToggle.h"

#include "engine/SceneObject.h"
#include "engine/Toggle.h"

void UISettingsToggle::OnCreate() {
    if (!toggle)
        toggle = GetSceneObject().GetComponent<engine::Toggle>();
    if (!toggle)
        return;
    toggle->onValueChanged.AddListener(this, &UISettingsToggle::OnToggleValueChange);
    // The listener hears only later changes, so the starting state is applied here.
    OnToggleValueChange(toggle->IsOn());
}

void UISettingsToggle::OnToggleValueChange(bool value) {
    if (toggleOnGraphic)
        toggleOnGraphic->SetActive(value);
    if (toggleOffGraphic)
        toggleOffGraphic->SetActive(!value);
}
