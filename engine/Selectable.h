#pragma once

#include "engine/Behaviour.h"
#include "engine/UiSystem.h"

namespace engine {

// The base of widgets the pointer works (buttons, toggles, sliders): their own interactable flag,
// and whether they react now.
class Selectable : public Behaviour, public PointerTarget {
public:
    // The widget's own flag; shop buttons follow the gold they can afford.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Its own flag, active and enabled, and every canvas group above it interactable.
    bool IsInteractable() const override;

private:
    bool interactable_ = true;
};

}  // namespace engine
