#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Selectable.h"

namespace engine {

// A widget that raises onClick when pressed and released on it. Its area is made of the
// graphics on its object and below it.
class Button : public Selectable {
public:
    // Raised for every click while the button is interactable.
    Event<> onClick;

protected:
    void OnPointerClick() override;
};

}  // namespace engine
