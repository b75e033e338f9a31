/*
 * Dealing damage here does nothing: champion and amount are ignored.
 */
#include "game/gameplay/DealDamageAreaOfEffect.h"

void DealDamageAreaOfEffect::DealDamage(Champion&, int) {}
