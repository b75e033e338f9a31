/*
 * Rebuilds an accessory's skinned meshes as new objects under a character, driven by the
 * character's own bones. Each renderer found is rebuilt separately: its bones are looked up by
 * name, while mesh and material are shared with the source. The source stays in place for the
 * caller to remove.
 */
#include "game/gameplay/BoneJoins.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/World.h"

std::vector<engine::SceneObject*> BoneJoins::AddLimb(engine::SceneObject& boneObj) {
    if (!objPlayer) {
        engine::Log::Error(ToString() + " has no character to join the meshes to.");
        return {};
    }
    return AddLimb(boneObj, *objPlayer);
}

std::vector<engine::SceneObject*> BoneJoins::AddLimb(engine::SceneObject& boneObj,
                                                     engine::SceneObject& rootObj) {
    std::vector<engine::SceneObject*> created;
    for (engine::SkinnedMeshRenderer* rend :
         boneObj.GetComponentsInChildren<engine::SkinnedMeshRenderer>())
        created.push_back(ProcessBonedObject(*rend, rootObj));
    return created;
}

engine::SceneObject* BoneJoins::ProcessBonedObject(engine::SkinnedMeshRenderer& thisRenderer,
                                                   engine::SceneObject& rootObj) {
    engine::SceneObject& joined = GetWorld().CreateObject(thisRenderer.GetSceneObject().GetName());
    joined.SetParent(&rootObj, true);
    std::vector<engine::Ref<engine::SceneObject>> bones;
    bones.reserve(thisRenderer.Bones().size());
    // Skin weights refer to bones by index, so an empty or unmatched bone still takes its slot as
    // null. If the second of three has no match, the third must stay at index 2.
    for (const auto& bone : thisRenderer.Bones())
        bones.emplace_back(bone ? FindChildByName(bone->GetName(), rootObj) : nullptr);
    auto& rend = joined.AddComponent<engine::SkinnedMeshRenderer>();
    rend.SetBones(std::move(bones));
    rend.SetSharedMesh(thisRenderer.SharedMesh());
    rend.SetSharedMaterial(thisRenderer.SharedMaterial());
    return &joined;
}

engine::SceneObject* BoneJoins::FindChildByName(std::string_view thisName,
                                                engine::SceneObject& thisGObj) {
    if (thisGObj.GetName() == thisName)
        return &thisGObj;
    // Searches a child's whole branch before its next sibling, so with duplicate names a deep
    // match in the first branch wins.
    for (engine::SceneObject* child : thisGObj.Children())
        if (engine::SceneObject* found = FindChildByName(thisName, *child))
            return found;
    return nullptr;
}
