/*
 * Marks its scene object at creation, before later scene loads happen.
 */
#include "game/core/DDOL.h"

#include "engine/SceneObject.h"

void DDOL::OnCreate() {
    GetSceneObject().MarkSurviveSceneLoads();
}
