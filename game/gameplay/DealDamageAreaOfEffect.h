#pragma once

#include "game/gameplay/IDealDamage.h"

// Room for a splash delivery around the target. It delivers nothing yet: a template that uses
// it deals no damage.
class DealDamageAreaOfEffect : public IDealDamage {
public:
    // Does nothing.
    void DealDamage(Champion& target, int damage) override;

    float radius = 0;  // world units around the target; read by nothing yet
};
