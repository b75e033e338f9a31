#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"

class Projectile;

// The flight path of a projectile, on the projectile's own object. The projectile calls Init at
// launch and DoMove every frame of the flight; the base does not move it.
class ITrajectory : public engine::Behaviour {
public:
    // Prepares a flight of this projectile.
    virtual void Init(Projectile& p);
    // Places the projectile at flight parameter t (0 at the start, 1 at the end).
    virtual void DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t);

protected:
    engine::Ref<Projectile> proj;
};
