/*
 * Asks the canvas groups last, once the widget's own flag and active state allow.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"
#include "engine/SceneObject.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetSceneObject());
}

}  // namespace engine
