#pragma once

#include <memory>

#include "engine/Mesh.h"
#include "engine/Renderer.h"

namespace engine {

// Draws a shared mesh with the renderer's material.
class MeshRenderer : public Renderer {
public:
    // The mesh shared with the template; may be empty.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
