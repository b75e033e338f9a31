#pragma once

#include <memory>
#include <vector>

#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"

namespace engine {

// Draws a shared mesh bent by a skeleton: a list of bone objects, in the order the mesh's
// weights refer to them, and the root of the skeleton. Swapping outfits copies one
// renderer's bone list to another by matching bone names.
class SkinnedMeshRenderer : public Renderer {
public:
    // The mesh shared with the template; may be empty.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // The bones in weight order; a destroyed bone reads as an empty handle.
    const std::vector<Ref<SceneObject>>& Bones() const { return bones_; }
    void SetBones(std::vector<Ref<SceneObject>> bones) { bones_ = std::move(bones); }
    // The top of the skeleton.
    const Ref<SceneObject>& RootBone() const { return rootBone_; }
    void SetRootBone(Ref<SceneObject> bone) { rootBone_ = std::move(bone); }

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<Ref<SceneObject>> bones_;
    Ref<SceneObject> rootBone_;
};

}  // namespace engine
