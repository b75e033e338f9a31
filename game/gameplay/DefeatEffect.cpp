/*
 * Watches the mode each late frame and plays the gloom on the change from fighting to not
 * fighting, if enemies remain.
 */
#include "game/gameplay/DefeatEffect.h"

#include "engine/ParticleEffect.h"
#include "game/gameplay/GPMerge.h"

void DefeatEffect::OnLateFrame() {
    if (!mode)
        return;
    const bool now = mode->IsGameStared();
    if (fighting && !now && !mode->enemyChamps.empty() && gloom)
        gloom->Play();
    fighting = now;
}
