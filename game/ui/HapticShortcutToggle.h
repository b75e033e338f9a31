#pragma once

#include "engine/Object.h"
#include "game/ui/HapticShortcut.h"

namespace engine {
class Toggle;
}

// A haptic pulse on every change of a toggle, whichever way it goes.
class HapticShortcutToggle : public HapticShortcut {
public:
    engine::Ref<engine::Toggle> toggle;  // the toggle on the same object when left empty

protected:
    void OnCreate() override;

private:
    void OnToggleChanged(bool value);
};
