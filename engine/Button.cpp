/*
 * Turns the click hook inherited through Selectable into an onClick event.
 */
#include "engine/Button.h"

#include "engine/SceneObject.h"

namespace engine {

void Button::OnPointerClick() {
    onClick.Raise();
}

}  // namespace engine
