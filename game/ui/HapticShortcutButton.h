#pragma once

#include "engine/Object.h"
#include "game/ui/HapticShortcut.h"

namespace engine {
class Button;
}

// A haptic pulse on every click of a button.
class HapticShortcutButton : public HapticShortcut {
public:
    engine::Ref<engine::Button> btn;  // the button on the same object when left empty

protected:
    void OnCreate() override;
};
