/*
 * Gives flight paths their shared base: Init remembers the projectile, and two helpers place it,
 * working out a rotation only in a drawn world.
 */
#include "game/gameplay/ITrajectory.h"

#include "engine/Transform.h"
#include "engine/World.h"
#include "game/gameplay/Projectile.h"

void ITrajectory::Init(Projectile& p) {
    proj = p;
}

void ITrajectory::DoMove(const glm::vec3&, const glm::vec3&, float) {}

void ITrajectory::MoveFacing(const glm::vec3& position, const glm::vec3& facing) {
    engine::Transform& transform = GetTransform();
    if (GetWorld().IsDrawn())
        transform.SetPositionAndRotation(position, engine::LookRotation(facing));
    else
        transform.SetPosition(position);
}

// The direction is computed from the old position before the move overwrites it, so call this once
// per step.
void ITrajectory::MoveOnward(const glm::vec3& position) {
    engine::Transform& transform = GetTransform();
    if (GetWorld().IsDrawn())
        transform.SetPositionAndRotation(position,
                                         engine::LookRotation(position - transform.Position()));
    else
        transform.SetPosition(position);
}
