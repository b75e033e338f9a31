#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Button;
}

// A button the tutorial shows on its own and waits for: the tutorial's free buy buttons.
class FocusButtonTutorial : public engine::Behaviour {
public:
    // Click listener of the button: marks it clicked.
    void OnButtonClick();
    // Clears the mark, then waits one frame at a time until the button has been clicked. The
    // routine ends quietly when the button goes.
    static engine::Routine WaitButtonClicked(engine::Ref<FocusButtonTutorial> self);
    // Shows the button's object, waits for the click, then hides the object again.
    static engine::Routine ShowAndWaitButtonClicked(engine::Ref<FocusButtonTutorial> self);

    engine::Ref<engine::Button> focusButton;  // the button on this object when left empty
    bool clicked = false;

protected:
    void OnCreate() override;
};
