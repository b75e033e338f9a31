/*
 * Looks up the rectangle, the canvas and the group alpha through the scene object on each call,
 * keeping no copy of them here.
 */
#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine {

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 color = color_;
    // Scales only the alpha: 0.5 under a group alpha of 0.5 gives 0.25.
    color.a *= CanvasGroup::AlphaAt(GetSceneObject());
    return color;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetSceneObject().GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
