#pragma once

#include "game/gameplay/IDealDamage.h"

// Hurts the target alone; a target already dead takes nothing.
class DealDamageSingleTarget : public IDealDamage {
public:
    // The target suffers the damage unless it is dead.
    void DealDamage(Champion& target, int damage) override;
};
