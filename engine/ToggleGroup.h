#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {

class Toggle;

// Toggles that work as tabs: turning one on turns the others off, and clicking the one that is
// on leaves it on. Toggles join with Toggle::SetGroup.
class ToggleGroup : public Behaviour {
public:
    // The toggles of the group, in order of joining (gone ones left out).
    std::vector<Toggle*> Toggles() const;

private:
    friend class Toggle;
    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);
    // Turns every other toggle off, each raising its change.
    void TurnOthersOff(const Toggle& on);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
