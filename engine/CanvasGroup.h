#pragma once

#include "engine/Behaviour.h"

namespace engine {

class SceneObject;

// Fades and locks a whole branch of UI at once: pop-ups fade their alpha and switch off
// interaction while they animate. Groups nest: alphas multiply and the flags AND together down
// the hierarchy. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    // This group's own alpha, 0..1.
    float Alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    // Whether widgets below may be clicked.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Whether graphics below can be hit by the pointer at all (false lets it fall through).
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

    // The product of the alphas of every enabled group on the object and above it.
    static float AlphaAt(const SceneObject& object);
    // False when any enabled group on the object or above it is not interactable.
    static bool InteractableAt(const SceneObject& object);
    // False when any enabled group on the object or above it does not block raycasts.
    static bool BlocksRaycastsAt(const SceneObject& object);

private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
