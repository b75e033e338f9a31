/*
 * Tells the world's clock on the first frame that the screen must never sleep.
 */
#include "game/util/NeverSleep.h"

#include "engine/World.h"

void NeverSleep::OnFirstFrame() {
    GetWorld().GetTime().SetSleepSetting(engine::ScreenSleep::Never);
}
