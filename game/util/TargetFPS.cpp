/*
 * Hands its configured frame rate to the world's clock once, at creation.
 */
#include "game/util/TargetFPS.h"

#include "engine/World.h"

void TargetFPS::OnCreate() {
    GetWorld().GetTime().SetTargetFrameRate(fps);
}
