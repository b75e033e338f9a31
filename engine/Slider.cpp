/*
 * Keeps a number inside a range and mirrors it in the fill's horizontal anchors. Pointer input,
 * SetValue() and SetRange() all go through Store(), which clamps, updates the fill and reports
 * whether anything changed. The event is raised only after that, so listeners see the new value
 * and fill.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine {

void Slider::SetValue(float value) {
    if (Store(value))
        onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    Store(value);
}

float Slider::NormalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f;
}

void Slider::SetRange(float min, float max) {
    // Written as a negation so that a NaN bound, which fails every comparison, is refused too.
    if (!(min <= max)) {
        Log::WarningF("Slider {}: range {}..{} ignored", GetName(), min, max);
        return;
    }
    min_ = min;
    max_ = max;
    SetValue(value_);
    // The value may be unchanged while its place across the range moved.
    ShowFill();
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    ShowFill();
}

void Slider::OnPointerPress(glm::vec2 screenPoint) {
    SetFromScreenPoint(screenPoint);
}

void Slider::OnPointerDrag(glm::vec2 screenPoint) {
    SetFromScreenPoint(screenPoint);
}

bool Slider::Store(float value) {
    if (std::isnan(value)) {
        Log::WarningF("Slider {}: NaN value ignored", GetName());
        return false;
    }
    const float clamped = std::clamp(value, min_, max_);
    if (clamped == value_)
        return false;
    value_ = clamped;
    ShowFill();
    return true;
}

void Slider::SetFromScreenPoint(glm::vec2 screenPoint) {
    const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect)
        return;
    const Rect area = rect->ScreenRect();
    if (area.Size().x <= 0.f)
        return;
    // A pointer at x 150 over a rectangle from 100 to 300 gives 0.25, which is 2.5 in a range of
    // 0..10. Positions beyond either edge stick to that end.
    const float across = std::clamp((screenPoint.x - area.min.x) / area.Size().x, 0.f, 1.f);
    SetValue(min_ + (max_ - min_) * across);
}

void Slider::ShowFill() {
    RectTransform* fill = fill_.Get();
    if (!fill)
        return;
    fill->SetAnchorMin({0.f, fill->AnchorMin().y});
    fill->SetAnchorMax({NormalizedValue(), fill->AnchorMax().y});
}

}  // namespace engine
