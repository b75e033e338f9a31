#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class TextLabel;
}

// A number picker of the level tools: its value is an index, shown as index + 1. Stepping wraps
// round maxIndex values; only OnSelect tells the listeners.
class UINumberSelect : public engine::Behaviour {
public:
    // Shows current + 1.
    void RefreshNumberText();
    // Raises onSelectNumber with the current index.
    void OnSelect();
    // Picks x (taken modulo maxIndex when that is set, keeping x's sign).
    void ChangeNumber(int x);
    // One up, back to 0 after the last.
    void IncNumber();
    // One down, round to the last from 0.
    void DecNumber();
    // The selected index.
    int Current() const { return current; }

    int maxIndex = 0;  // number of values; 0 leaves them unbounded
    engine::Ref<engine::TextLabel> numberText;
    engine::Event<int> onSelectNumber;

protected:
    void OnFirstFrame() override;

private:
    int current = 0;
};
