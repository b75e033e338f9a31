/*
 * Passes the damage on to the target's SufferDamage, skipping a target already in the DEAD state.
 */
#include "game/gameplay/DealDamageSingleTarget.h"

#include "game/gameplay/Champion.h"

void DealDamageSingleTarget::DealDamage(Champion& target, int damage) {
    if (target.state != Champion::State::DEAD)
        target.SufferDamage(damage);
}
