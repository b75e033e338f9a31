/*
 * Keeps an on/off value, shows it on the checkmark and has the group turn the others off.
 */
#include "engine/Toggle.h"

#include "engine/Graphic.h"
#include "engine/SceneObject.h"
#include "engine/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    SetIsOnWithoutNotify(on);
    if (on && group_)
        group_->TurnOthersOff(*this);
    // Raises the current value, since a listener of another toggle may have changed it meanwhile.
    onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::SetCheckmark(Graphic* checkmark) {
    checkmark_ = checkmark;
    ShowCheckmark();
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving first keeps the toggle out of its old group's list.
    if (group_)
        group_->Leave(*this);
    group_ = group;
    if (group)
        group->Join(*this);
}

void Toggle::OnPointerClick() {
    if (group_ && isOn_)
        return;
    SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark() {
    if (Graphic* checkmark = checkmark_.Get())
        checkmark->SetEnabled(isOn_);
}

}  // namespace engine
