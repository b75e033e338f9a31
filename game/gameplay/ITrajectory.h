#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"

class Projectile;

// The flight path of a projectile, on the projectile's own object. The projectile calls Init at
// launch and DoMove every frame of the flight while its world is drawn, and at its arrival
// either way; the base does not move it.
class ITrajectory : public engine::Behaviour {
public:
    // Prepares a flight of this projectile.
    virtual void Init(Projectile& p);
    // Places the projectile at flight parameter t (0 at the start, 1 at the end).
    virtual void DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t);

protected:
    // Moves the projectile there, turned to face `facing` while the world is drawn: the turn only
    // shows in the picture, and nothing the fight decides rests on it.
    void MoveFacing(const glm::vec3& position, const glm::vec3& facing);
    // Moves the projectile there, turned the way it goes from where it stands (while the world
    // is drawn; headless it only moves, without asking where it stood).
    void MoveOnward(const glm::vec3& position);

    engine::Ref<Projectile> proj;
};
