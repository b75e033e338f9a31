/*
 * Pauses by setting the world's time scale to zero, and keeps the level data in gld.
 */
#include "game/gameplay/GPBase.h"

#include "engine/World.h"
#include "game/gameplay/GLDBase.h"

void GPBase::OnPauseGame() {
    GetWorld().GetTime().SetTimeScale(0);
}

void GPBase::LoadGPData(GLDBase* dat) {
    gld = dat;
}
