/*
 * Copies a pose between two skeletons in two steps: lists of active bones are built and sorted by
 * name, then local transforms are copied index by index. The lists are the only link between the
 * steps, so both hierarchies need the same active bone names when they are built.
 */
#include "game/gameplay/CopyBones.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace Kelm {

void CopyBones::CreateBonesArray(engine::SceneObject& source, engine::SceneObject& target,
                                 std::vector<engine::Ref<engine::SceneObject>>& sourceBones,
                                 std::vector<engine::Ref<engine::SceneObject>>& targetBones) {
    sourceBones = SortedBones(source);
    targetBones = SortedBones(target);
}

void CopyBones::DoCopy(const std::vector<engine::Ref<engine::SceneObject>>& source,
                       const std::vector<engine::Ref<engine::SceneObject>>& target) {
    if (source.size() != target.size())
        engine::Log::WarningF("CopyBones: {} source bones against {} target bones.", source.size(),
                              target.size());
    // With unequal lists only the shared length is copied: 20 source and 18 target bones give 18
    // pairs.
    const std::size_t count = std::min(source.size(), target.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A null entry skips its pair without shifting later ones.
        if (!source[i] || !target[i])
            continue;
        const engine::Transform& from = source[i]->GetTransform();
        engine::Transform& to = target[i]->GetTransform();
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
    }
}

bool CopyBones::CompareName(const engine::Ref<engine::SceneObject>& a,
                            const engine::Ref<engine::SceneObject>& b) {
    // Dereferences both refs unchecked, so neither may be null.
    return a->GetName() < b->GetName();
}

std::vector<engine::Ref<engine::SceneObject>> CopyBones::SortedBones(engine::SceneObject& root) {
    std::vector<engine::Ref<engine::SceneObject>> bones;
    // An inactive root or ancestor yields an empty list.
    if (root.IsActiveInHierarchy())
        CollectActive(root, bones);
    // Stable, so bones sharing a name pair up in hierarchy order on both sides.
    std::stable_sort(bones.begin(), bones.end(), &CompareName);
    return bones;
}

void CopyBones::CollectActive(engine::SceneObject& node,
                              std::vector<engine::Ref<engine::SceneObject>>& bones) {
    bones.emplace_back(&node);
    // An inactive child drops its whole subtree; the ancestors are already known active, so its
    // own flag is enough.
    for (engine::SceneObject* child : node.Children())
        if (child->IsActiveSelf())
            CollectActive(*child, bones);
}

}  // namespace Kelm
