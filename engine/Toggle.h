#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch (sound, vibration). A click flips it. onValueChanged is raised whenever the
// value actually changes, from a click or from code; SetIsOnWithoutNotify changes it silently
// (loading stored settings).
class Toggle : public Selectable {
public:
    // Raised with the new value after every change.
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Changes the value; raises onValueChanged when it differs from the current one.
    void SetIsOn(bool on);
    // Changes the value without raising anything.
    void SetIsOnWithoutNotify(bool on);
    // A graphic shown only while the toggle is on (the tick); nullptr for none.
    void SetCheckmark(Graphic* checkmark);
    // Makes the toggle a tab of a group (nullptr: none): turning it on turns the group's others
    // off before its own change is raised, and a click leaves it on once it is on.
    void SetGroup(ToggleGroup* group);

protected:
    void OnPointerClick() override;

private:
    void ShowCheckmark();

    bool isOn_ = false;
    Ref<Graphic> checkmark_;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
