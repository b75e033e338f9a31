#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class TextLabel;
}

// A number label that counts up or down to a new value over a second. Numbers are 64-bit, so
// it can count gold.
class UITextCountAnimation : public engine::Behaviour {
public:
    // Counts to a new number, or shows it at once when forced. A count still running stops where
    // it is and the new one starts from the number shown.
    void SetTargetValue(std::int64_t newTarget, bool force);
    // Shows a number: plain digits, with commas between the thousands ("12,345"), or
    // abbreviated as every gold label is ("12.3K").
    void SetText(std::int64_t number);

    bool useSeperator = false;
    bool useAbbreviation = false;          // wins over useSeperator
    bool countInRealTime = false;          // counts on while the game stands still
    engine::Ref<engine::TextLabel> tmgui;  // the label on the same object when not set
    std::int64_t currentValue = 0;         // the number shown
    std::int64_t targetValue = 0;
    engine::Tween tween;  // the running count

protected:
    void OnCreate() override;
    // A hidden label has nothing to count for: it lands on its target at once.
    void OnDisable() override;
};
