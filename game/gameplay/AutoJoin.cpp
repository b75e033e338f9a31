/*
 * On creation, joins this object's meshes to the character before destroying it, since the joining
 * reads its renderers and bones.
 */
#include "game/gameplay/AutoJoin.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/gameplay/BoneJoins.h"

void AutoJoin::OnCreate() {
    auto* joins = GetSceneObject().GetComponent<BoneJoins>();
    if (!joins) {
        engine::Log::Error(ToString() + " needs a BoneJoins on the same object.");
        return;
    }
    joins->AddLimb(GetSceneObject());
    GetSceneObject().Destroy();
}
