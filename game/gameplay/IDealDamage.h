#pragma once

#include "engine/Behaviour.h"

class Champion;

// How a blow or a projectile hands its damage to a champion. A melee champion carries one on
// its own object, a projectile template on the projectile's object.
class IDealDamage : public engine::Behaviour {
public:
    // Applies this much damage, in this component's way, starting at the target.
    virtual void DealDamage(Champion& target, int damage) = 0;
};
