#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/UiSystem.h"

namespace engine {

class Graphic;

// An on/off switch (sound, vibration). A click flips it. onValueChanged is raised whenever the
// value actually changes, from a click or from code; SetIsOnWithoutNotify changes it silently
// (loading stored settings).
class Toggle : public Behaviour, public PointerTarget {
public:
    Toggle() { SkipFrameSteps(); }
    // Raised with the new value after every change.
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Changes the value; raises onValueChanged when it differs from the current one.
    void SetIsOn(bool on);
    // Changes the value without raising anything.
    void SetIsOnWithoutNotify(bool on);
    // A graphic shown only while the toggle is on (the tick); nullptr for none.
    void SetCheckmark(Graphic* checkmark);

    // The toggle's own flag.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool IsInteractable() const override;

protected:
    void OnPointerClick() override;

private:
    void ShowCheckmark();

    bool isOn_ = false;
    bool interactable_ = true;
    Ref<Graphic> checkmark_;
};

}  // namespace engine
