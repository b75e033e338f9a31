#pragma once

#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
class SkinnedMeshRenderer;
}  // namespace engine

// Moves the skinned meshes of an accessory onto a character's skeleton, binding each mesh to
// the character's bones of the same names.
class BoneJoins : public engine::Behaviour {
public:
    // Joins the accessory's meshes to objPlayer's skeleton.
    std::vector<engine::SceneObject*> AddLimb(engine::SceneObject& boneObj);
    // Joins every active skinned mesh under boneObj to the skeleton under rootObj; returns the
    // new mesh objects in hierarchy order.
    std::vector<engine::SceneObject*> AddLimb(engine::SceneObject& boneObj,
                                              engine::SceneObject& rootObj);

    engine::Ref<engine::SceneObject> objPlayer;  // the character receiving the meshes

private:
    // Makes a copy of one mesh under rootObj, bound to rootObj's bones by name.
    engine::SceneObject* ProcessBonedObject(engine::SkinnedMeshRenderer& thisRenderer,
                                            engine::SceneObject& rootObj);
    // The first object named thisName at or below thisGObj, parents before children.
    static engine::SceneObject* FindChildByName(std::string_view thisName,
                                                engine::SceneObject& thisGObj);
};
