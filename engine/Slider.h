#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Selectable.h"

namespace engine {

class RectTransform;

// A value within a range (default 0..1), shown by a fill that stretches from the left edge; the
// scenery progress bar is one. Pressing or dragging on it sets the value from the pointer's
// position across the slider's own rectangle, left to right.
class Slider : public Selectable {
public:
    // Raised with the new value after every change.
    Event<float> onValueChanged;

    float Value() const { return value_; }
    // Clamps into the range; raises onValueChanged when the value changes. NaN is ignored.
    void SetValue(float value);
    // The same without raising anything.
    void SetValueWithoutNotify(float value);
    // The value as 0..1 across the range.
    float NormalizedValue() const;
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // Sets the range and clamps the value into it (raising as SetValue does). Ignored, with a
    // warning, when min is above max.
    void SetRange(float min, float max);
    // The rectangle that shows the value: its horizontal anchors span 0..NormalizedValue().
    void SetFillRect(RectTransform* fill);

protected:
    void OnPointerPress(glm::vec2 screenPoint) override;
    void OnPointerDrag(glm::vec2 screenPoint) override;

private:
    // Writes the value; true when it changed.
    bool Store(float value);
    void SetFromScreenPoint(glm::vec2 screenPoint);
    void ShowFill();

    float value_ = 0.f;
    float min_ = 0.f;
    float max_ = 1.f;
    Ref<RectTransform> fill_;
};

}  // namespace engine
