/*
 * Compares the rigid bodies behind two touching colliders and raises its events only when they
 * differ.
 */
#include "game/util/Hitbox3D.h"

#include "engine/Collider.h"
#include "engine/SceneObject.h"

namespace Kelm {

void Hitbox3D::SetColliderActive(bool value) {
    if (coll)
        coll->SetEnabled(value);
}

void Hitbox3D::OnCreate() {
    // A collider set before creation is kept; the lookup is only a fallback.
    if (!coll)
        coll = GetSceneObject().GetComponent<engine::Collider>();
}

void Hitbox3D::OnTriggerEnter(engine::Collider& other) {
    if (IsOtherBody(other))
        onTriggerEnter.Raise(other);
}

void Hitbox3D::OnTriggerExit(engine::Collider& other) {
    if (IsOtherBody(other))
        onTriggerExit.Raise(other);
}

bool Hitbox3D::IsOtherBody(const engine::Collider& other) const {
    const engine::RigidBody* own = coll ? coll->AttachedRigidBody() : nullptr;
    // Without a collider or body here, own is null, so another collider without a body counts as
    // the same body and is ignored.
    return other.AttachedRigidBody() != own;
}

}  // namespace Kelm
