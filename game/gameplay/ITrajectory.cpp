#include "game/gameplay/ITrajectory.h"

#include "game/gameplay/Projectile.h"

void ITrajectory::Init(Projectile& p) {
    proj = p;
}

void ITrajectory::DoMove(const glm::vec3&, const glm::vec3&, float) {}
