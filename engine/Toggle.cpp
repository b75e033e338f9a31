#include "engine/Toggle.h"

#include "engine/Graphic.h"
#include "engine/SceneObject.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    SetIsOnWithoutNotify(on);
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

void Toggle::OnPointerClick() {
    SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark() {
    if (Graphic* checkmark = checkmark_.Get())
        checkmark->SetEnabled(isOn_);
}

}  // namespace engine
