/*
 * Animates a number on a label with a float tween while keeping the exact 64-bit target beside it.
 * SetTargetValue replaces the running count, each step goes through SetText, which also records
 * the number shown, and completion or disabling puts the exact target on the label.
 */
#include "game/ui/UITextCountAnimation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/ui/UIManager.h"

namespace {

// Seconds a count takes.
constexpr float kCountSeconds = 1.f;

// The largest double below 2^63: a count's float steps are kept within the 64-bit range.
constexpr double kLargestStep = 9223372036854774784.0;

// Digits with a comma before every group of three from the right: "-1,234,567".
std::string WithThousandsCommas(std::int64_t number) {
    // Formatting the signed number directly avoids negating it, which would overflow for the
    // smallest 64-bit value.
    const std::string digits = fmt::format("{}", number);
    // Skips the minus sign, so -123 does not become "-,123".
    const std::size_t first = number < 0 ? 1 : 0;
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > first && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

void UITextCountAnimation::OnCreate() {
    if (!tmgui)
        tmgui = GetSceneObject().GetComponent<engine::TextLabel>();
}

void UITextCountAnimation::SetTargetValue(std::int64_t newTarget, bool force) {
    targetValue = newTarget;
    // Killed first, so that no step of the old count can overwrite the new number.
    tween.Kill();
    if (force) {
        SetText(targetValue);
        return;
    }
    engine::Ref<UITextCountAnimation> self(*this);
    // The start is copied into the getter because SetText changes currentValue at every step.
    tween = GetWorld()
                .GetService<engine::Tweens>()
                .FloatTo([from = static_cast<float>(currentValue)] { return from; },
                         [self](float value) {
                             // Halves go to the even neighbour, as the default rounding mode does.
                             const double step = std::clamp(std::nearbyint(double{value}),
                                                            -kLargestStep, kLargestStep);
                             if (self)
                                 self->SetText(static_cast<std::int64_t>(step));
                         },
                         static_cast<float>(targetValue), kCountSeconds)
                .SetTarget(engine::Ref<engine::Object>(*this))
                .SetUpdateInRealTime(countInRealTime)
                .OnComplete([self] {
                    // A float holds whole numbers exactly only up to 2^24, so a count to 16777217
                    // would end on 16777216; the stored target corrects that.
                    if (self)
                        self->SetText(self->targetValue);
                });
}

void UITextCountAnimation::SetText(std::int64_t number) {
    currentValue = number;
    if (!tmgui)
        return;
    if (useAbbreviation)
        tmgui->SetText(UIManager::AbbreviationLongString(number));
    else
        tmgui->SetText(useSeperator ? WithThousandsCommas(number) : fmt::format("{}", number));
}

void UITextCountAnimation::OnDisable() {
    tween.Kill();
    if (currentValue != targetValue)
        SetText(targetValue);
}
