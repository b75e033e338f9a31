/*
 * Sets the animator's root motion on state entry and can return the object to its parent's pose.
 */
#include "game/util/ActiveRootMotion.h"

#include "engine/Animator.h"
#include "engine/SceneObject.h"

void ActiveRootMotion::OnStateEnter(engine::Animator& animator, const engine::StateInfo&) {
    if (resetOnStart)
        ResetToParent(animator);
    // Leaving the state does not undo this setting.
    animator.SetApplyRootMotion(isActive);
}

void ActiveRootMotion::OnStateExit(engine::Animator& animator, const engine::StateInfo&) {
    if (resetOnExit)
        ResetToParent(animator);
}

void ActiveRootMotion::ResetToParent(engine::Animator& animator) {
    engine::Transform& own = animator.GetTransform();
    // An object without a parent keeps its pose.
    if (const engine::Transform* parent = own.Parent())
        own.SetPositionAndRotation(parent->Position(), parent->Rotation());
}
