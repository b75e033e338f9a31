/*
 * Turns anchors, pivot, size and offsets into rectangles. None is cached: asking for one runs
 * Resolve, which climbs through the UI parents to the root and comes back with a local rectangle
 * and a mapping to canvas units. WorldRect applies that mapping and ScreenRect multiplies by the
 * canvas's scale factor, so hit tests follow a change to a UI parent at once.
 */
#include "engine/RectTransform.h"

#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/UiSystem.h"
#include "engine/World.h"

namespace engine {

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

glm::vec2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    // Read before sizeDelta_ changes, since OffsetMax depends on it. With size 100, pivot 0.5 and
    // position 0 the offsets are -50 and 50; setting the lower one to -30 gives size 80 and
    // position 10, and the upper one stays 50.
    const glm::vec2 keptMax = OffsetMax();
    sizeDelta_ = keptMax - offset;
    anchoredPosition_ = offset + sizeDelta_ * pivot_;
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    const glm::vec2 keptMin = OffsetMin();
    sizeDelta_ = offset - keptMin;
    anchoredPosition_ = keptMin + sizeDelta_ * pivot_;
}

Rect RectTransform::LocalRect() const {
    return Resolve().local;
}

Rect RectTransform::WorldRect() const {
    const Layout layout = Resolve();
    const glm::vec2 a = layout.toCanvas.origin + layout.toCanvas.scale * layout.local.min;
    const glm::vec2 b = layout.toCanvas.origin + layout.toCanvas.scale * layout.local.max;
    // A negative scale mirrors the rectangle; keep min at the bottom-left.
    return Rect{glm::min(a, b), glm::max(a, b)};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = GetCanvas();
    const float factor = canvas ? canvas->ScaleFactor() : 1.f;
    const Rect world = WorldRect();
    return Rect{world.min * factor, world.max * factor};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return ScreenRect().Contains(screenPoint);
}

Canvas* RectTransform::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

RectTransform::Layout RectTransform::Resolve() const {
    const SceneObject& self = GetSceneObject();
    const Canvas* canvas = self.GetComponentInParent<Canvas>();
    // Without a canvas the UI parent is the whole screen at one unit per pixel.
    const glm::vec2 rootSize =
        canvas ? canvas->Size() : GetWorld().GetService<UiSystem>().ScreenSize();
    const Layout root{Rect{glm::vec2(0.f), rootSize}, Mapping{}};
    if (self.GetComponent<Canvas>())
        return root;

    Layout parent = root;
    // Ancestors without a RectTransform are passed over, and their scale plays no part in the
    // result.
    for (const SceneObject* up = self.Parent(); up; up = up->Parent()) {
        if (const auto* rect = up->GetComponent<RectTransform>()) {
            parent = rect->Resolve();
            break;
        }
        if (up->GetComponent<Canvas>())
            break;
    }

    const Rect& area = parent.local;
    const glm::vec2 lower = area.min + area.Size() * anchorMin_;
    const glm::vec2 upper = area.min + area.Size() * anchorMax_;
    const Rect local{lower + OffsetMin(), upper + OffsetMax()};

    // Own scale about the pivot, then the parent's mapping.
    const glm::vec2 scale(self.GetTransform().LocalScale());
    const glm::vec2 pivotPoint = local.min + local.Size() * pivot_;
    Mapping toCanvas;
    toCanvas.scale = parent.toCanvas.scale * scale;
    // Keeps the pivot in place: with the pivot point at 50, scale 2 and an unscaled parent at
    // origin 0, the origin becomes -50, so 50 still maps to -50 + 2 * 50 = 50.
    toCanvas.origin =
        parent.toCanvas.origin + parent.toCanvas.scale * (pivotPoint * (glm::vec2(1.f) - scale));
    return Layout{local, toCanvas};
}

}  // namespace engine
