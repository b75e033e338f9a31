/*
 * Marks the scene object on creation; an override of OnCreate must call this one to keep that.
 */
#include "game/core/PersistentObject.h"

#include "engine/SceneObject.h"

void Orvane::PersistentObject::OnCreate() {
    GetSceneObject().MarkSurviveSceneLoads();
}
