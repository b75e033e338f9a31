#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
class Toggle;
}  // namespace engine

// Shows a switch's on picture while it is on and its off picture while it is off.
class UISettingsToggle : public engine::Behaviour {
public:
    // Shows the picture of a state.
    void OnToggleValueChange(bool value);

    engine::Ref<engine::Toggle> toggle;  // the toggle on the same object when left empty
    engine::Ref<engine::SceneObject> toggleOffGraphic;
    engine::Ref<engine::SceneObject> toggleOnGraphic;

protected:
    void OnCreate() override;
};
