#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"

namespace engine {

class Canvas;
class RectTransform;

// The base of everything visible on a canvas: a colour tint and whether the pointer can hit
// it. Its area is the RectTransform on the same object; one without takes no hits.
class Graphic : public Behaviour {
public:
    // The tint, RGBA 0..1 (default opaque white).
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    // Whether the pointer can hit this graphic (default true); decorations switch it off.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // The tint with the canvas groups' alpha applied: what is drawn.
    glm::vec4 EffectiveColor() const;
    // The RectTransform on the same object, or nullptr.
    RectTransform* GetRectTransform() const;
    // The canvas the graphic is drawn on (the nearest at or above it), or nullptr.
    Canvas* GetCanvas() const;

private:
    glm::vec4 color_{1.f};
    bool raycastTarget_ = true;
};

}  // namespace engine
