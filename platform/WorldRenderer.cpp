#include "platform/WorldRenderer.h"

#include <epoxy/gl.h>

#include "engine/Mesh.h"
#include "platform/MeshGeometry.h"
#include "platform/SceneDrawList.h"

namespace platform {
namespace {

constexpr int kFloatsPerInstance = 28;

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iOutline;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProjection;
uniform float uOutline;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out float vLumin;
void main() {
    vec3 scale = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vec3 p = aPosition;
    vec3 n = aNormal;
    if (aCap != 0.0) {
        // Keep capsule ends round: squash the half-spheres to the thin side, then push them
        // apart to the full length.
        float k = min(1.0, min(scale.x, scale.z) / max(scale.y, 1e-4));
        p.y = p.y * k + aCap * (0.5 - 0.5 * k);
        n.y = n.y / max(k, 1e-3);
    }
    vec3 worldNormal = normalize(mat3(iModel) * (n / max(scale * scale, vec3(1e-8))));
    vec4 world = iModel * vec4(p, 1.0);
    world.xyz += worldNormal * iParams.y * uOutline;
    vNormal = worldNormal;
    vWorld = world.xyz;
    vColor = mix(iColor, vec4(iOutline.rgb, 1.0), uOutline);
    vLumin = iParams.x;
    gl_Position = uViewProjection * world;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in float vLumin;
uniform float uOutline;
uniform vec3 uEye;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    if (uOutline > 0.5) {
        fragColor = vec4(vColor.rgb, 1.0);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    float diffuse = dot(n, uLight);
    // Three soft-edged bands: shade, half light, full light.
    float light = mix(0.58, 0.8, smoothstep(-0.12, -0.02, diffuse));
    light = mix(light, 1.0, smoothstep(0.38, 0.46, diffuse));
    float rim = smoothstep(0.55, 0.85, 1.0 - max(dot(n, toEye), 0.0)) * 0.18;
    float sky = 0.06 * n.y;
    vec3 color = vColor.rgb * (light + sky) + rim * vec3(1.0, 0.97, 0.9);
    color = mix(color, vec3(1.0), vLumin * 0.85);
    fragColor = vec4(color, 1.0);
}
)";

}  // namespace

WorldRenderer::WorldRenderer() : program_("world", kVertexShader, kFragmentShader) {
    for (std::size_t kind = 0; kind < kShapeCount; ++kind)
        Upload(shapes_[kind], static_cast<int>(kind));
}

WorldRenderer::~WorldRenderer() {
    for (GpuShape& shape : shapes_) {
        glDeleteVertexArrays(1, &shape.vao);
        const GLuint buffers[] = {shape.vertices, shape.indices, shape.instances};
        glDeleteBuffers(3, buffers);
    }
}

void WorldRenderer::Upload(GpuShape& shape, int kind) {
    const MeshGeometry geometry = MeshGeometry::Of(static_cast<engine::PrimitiveShape>(kind));
    glGenVertexArrays(1, &shape.vao);
    glBindVertexArray(shape.vao);
    glGenBuffers(1, &shape.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, shape.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.Vertices().size() * sizeof(MeshVertex)),
                 geometry.Vertices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, cap)));
    glGenBuffers(1, &shape.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.Indices().size() * sizeof(std::uint16_t)),
                 geometry.Indices().data(), GL_STATIC_DRAW);
    shape.indexCount = static_cast<int>(geometry.Indices().size());

    glGenBuffers(1, &shape.instances);
    glBindBuffer(GL_ARRAY_BUFFER, shape.instances);
    const auto instanceStride = static_cast<GLsizei>(kFloatsPerInstance * sizeof(float));
    for (int slot = 0; slot < 7; ++slot) {
        const GLuint location = static_cast<GLuint>(3 + slot);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, 4, GL_FLOAT, GL_FALSE, instanceStride,
            reinterpret_cast<void*>(static_cast<std::size_t>(slot) * 4 * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}

void WorldRenderer::Draw(const SceneDrawList& list, const glm::mat4& viewProjection,
                         const glm::vec3& eye) {
    if (!program_.IsValid())
        return;
    for (GpuShape& shape : shapes_)
        shape.instanceData.clear();
    for (const MeshInstance& mesh : list.Meshes()) {
        std::vector<float>& data = shapes_[static_cast<std::size_t>(mesh.shape)].instanceData;
        const float* model = &mesh.model[0][0];
        data.insert(data.end(), model, model + 16);
        data.insert(data.end(), {mesh.color.r, mesh.color.g, mesh.color.b, mesh.color.a});
        data.insert(data.end(), {mesh.outlineColor.r, mesh.outlineColor.g, mesh.outlineColor.b,
                                 mesh.outlineColor.a});
        data.insert(data.end(), {mesh.lumin, mesh.outlineWidth, 0.f, 0.f});
    }
    for (GpuShape& shape : shapes_) {
        if (shape.instanceData.empty())
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, shape.instances);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(shape.instanceData.size() * sizeof(float)),
                     shape.instanceData.data(), GL_STREAM_DRAW);
    }
    program_.Use();
    program_.Set("uViewProjection", viewProjection);
    program_.Set("uEye", eye);
    program_.Set("uLight", glm::normalize(glm::vec3(-0.45f, 0.8f, -0.4f)));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // The world is left-handed (+z forward); the view flips it, so outside faces reach the
    // screen clockwise.
    glFrontFace(GL_CW);
    DrawPass(false);
    DrawPass(true);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void WorldRenderer::DrawPass(bool outline) {
    // The outline is the grown copy's inside: only its back faces show around the edges.
    glCullFace(outline ? GL_FRONT : GL_BACK);
    program_.Set("uOutline", outline ? 1.f : 0.f);
    for (const GpuShape& shape : shapes_) {
        if (shape.instanceData.empty())
            continue;
        glBindVertexArray(shape.vao);
        glDrawElementsInstanced(
            GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_SHORT, nullptr,
            static_cast<GLsizei>(shape.instanceData.size() / kFloatsPerInstance));
    }
}

}  // namespace platform
