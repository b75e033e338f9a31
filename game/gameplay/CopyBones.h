#pragma once

#include <vector>

#include "engine/Object.h"

namespace engine {
class SceneObject;
}

namespace Kelm {

// Pairs the bones of two skeletons by name and copies a pose from one to the other (an
// animated model onto its ragdoll copy).
class CopyBones {
public:
    // Collects the active bones of both hierarchies (roots included), each sorted by name, so
    // equal indices pair bones of equal names.
    static void CreateBonesArray(engine::SceneObject& source, engine::SceneObject& target,
                                 std::vector<engine::Ref<engine::SceneObject>>& sourceBones,
                                 std::vector<engine::Ref<engine::SceneObject>>& targetBones);
    // Copies local position, rotation and scale of every source bone to its paired target bone.
    static void DoCopy(const std::vector<engine::Ref<engine::SceneObject>>& source,
                       const std::vector<engine::Ref<engine::SceneObject>>& target);

private:
    // Orders two bones by name, byte by byte.
    static bool CompareName(const engine::Ref<engine::SceneObject>& a,
                            const engine::Ref<engine::SceneObject>& b);
    // The active bones of a hierarchy sorted by name.
    static std::vector<engine::Ref<engine::SceneObject>> SortedBones(engine::SceneObject& root);
    // Adds the object and its active descendants in hierarchy order.
    static void CollectActive(engine::SceneObject& node,
                              std::vector<engine::Ref<engine::SceneObject>>& bones);
};

}  // namespace Kelm
