/*
 * Lists its toggles by reference, skips those that are gone, and switches the others off when one
 * turns on.
 */
#include "engine/ToggleGroup.h"

#include <algorithm>

#include "engine/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> live;
    for (const Ref<Toggle>& toggle : toggles_)
        if (toggle)
            live.push_back(toggle.Get());
    return live;
}

void ToggleGroup::Join(Toggle& toggle) {
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& each) { return each.Get() == &toggle; });
}

void ToggleGroup::TurnOthersOff(const Toggle& on) {
    // Toggles() returns a copy, so listeners that join or leave do not disturb this loop.
    for (Toggle* toggle : Toggles())
        if (toggle != &on)
            toggle->SetIsOn(false);
}

}  // namespace engine
