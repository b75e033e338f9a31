#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/UiSystem.h"

namespace engine {

// A widget that raises onClick when pressed and released on it. Its area is made of the
// graphics on its object and below it.
class Button : public Behaviour, public PointerTarget {
public:
    Button() { SkipFrameSteps(); }
    // Raised for every click while the button is interactable.
    Event<> onClick;

    // The button's own flag; shop buttons follow the gold they can afford.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool IsInteractable() const override;

protected:
    void OnPointerClick() override;

private:
    bool interactable_ = true;
};

}  // namespace engine
