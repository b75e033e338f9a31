#pragma once

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

#include "platform/ShaderProgram.h"

namespace platform {

class SceneDrawList;

// Draws the primitives of a frame with the game's toon look: banded light, a soft rim, the hit
// flash brightening towards white, and an outline drawn as the back faces of a slightly grown
// copy, in the material's outline colour and width. Every shape is one instanced draw per
// pass, so a full battle costs a handful of draw calls.
class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Draws the list's meshes with the camera's matrices; `eye` is the camera position.
    void Draw(const SceneDrawList& list, const glm::mat4& viewProjection, const glm::vec3& eye);

private:
    // One primitive's buffers and this frame's instances of it.
    struct GpuShape {
        unsigned vao = 0;
        unsigned vertices = 0;
        unsigned indices = 0;
        unsigned instances = 0;
        int indexCount = 0;
        std::vector<float> instanceData;
    };
    static constexpr std::size_t kShapeCount = 6;

    void Upload(GpuShape& shape, int kind);
    void DrawPass(bool outline);

    ShaderProgram program_;
    std::array<GpuShape, kShapeCount> shapes_{};
};

}  // namespace platform
