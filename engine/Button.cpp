#include "engine/Button.h"

#include "engine/CanvasGroup.h"
#include "engine/SceneObject.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetSceneObject());
}

void Button::OnPointerClick() {
    onClick.Raise();
}

}  // namespace engine
