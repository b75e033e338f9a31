#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class TextLabel;
}

// A number label that counts up or down to a new value over a second.
class UITextCountAnimation : public engine::Behaviour {
public:
    // Counts to a new number, or shows it at once when forced. A count still running stops where
    // it is and the new one starts from the number shown.
    void SetTargetValue(std::int32_t newTarget, bool force);
    // Shows a number: plain digits, or with commas between the thousands ("12,345").
    void SetText(std::int32_t number);

    bool useSeperator = false;
    engine::Ref<engine::TextLabel> tmgui;  // the label on the same object when not set
    std::int32_t currentValue = 0;         // the number shown
    std::int32_t targetValue = 0;
    engine::Tween tween;  // the running count

protected:
    void OnCreate() override;
    // A hidden label has nothing to count for: it lands on its target at once.
    void OnDisable() override;
};
