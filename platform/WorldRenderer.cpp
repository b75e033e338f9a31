#include "platform/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/Mesh.h"
#include "platform/SceneDrawList.h"

namespace platform {
namespace {

constexpr std::size_t kShapeCount = 6;  // engine::PrimitiveShape None to Quad
// Spheres and capsules smaller than this (world units) take the coarse meshes.
constexpr float kCoarseBelow = 0.4f;
// Parts thinner than this get no outline: it would only blot them out.
constexpr float kNoOutlineBelow = 0.12f;
// A corner of an outline whose normal points further than this from the eye (the cosine of the
// angle to the line of sight) lies well behind its part's silhouette. A triangle of such corners
// is hidden by the part's own front and is left out of the outline: on the parts that get an
// outline, their outline reaches past the silhouette only within some thirty degrees of it.
constexpr float kHiddenBehind = 0.75f;
// Parts larger than this are scenery that spans the view, like the ground and the sky. They are
// outlined along their rims only: the outline of their broad faces lies hidden behind them,
// yet would cost as much as a layer over the whole view. And they are drawn after everything
// else.
constexpr float kSpansViewAbove = 10.f;
// Farther than anything in a scene, in world units: the draw order puts scenery that spans the
// view behind it.
constexpr float kFarthest = 1e6f;

const char* kBodyVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;  // rgb, hit-flash brightness
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uLight;
out vec3 vColor;
out float vLight;
out float vRim;
out float vLumin;
void main() {
    vec3 n = normalize(aNormal);
    vLight = dot(n, uLight);
    vRim = 1.0 - max(dot(n, normalize(uEye - aPosition)), 0.0);
    vColor = aColor.rgb * (1.0 + 0.06 * n.y);
    vLumin = aColor.a;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kBodyFragmentShader = R"(#version 330 core
in vec3 vColor;
in float vLight;
in float vRim;
in float vLumin;
out vec4 fragColor;
void main() {
    // Three soft-edged bands: shade, half light, full light; a warm rim at grazing angles.
    float light = mix(0.58, 0.8, smoothstep(-0.12, -0.02, vLight));
    light = mix(light, 1.0, smoothstep(0.38, 0.46, vLight));
    vec3 color = vColor * light + smoothstep(0.55, 0.85, vRim) * vec3(0.18, 0.17, 0.16);
    fragColor = vec4(mix(color, vec3(1.0), vLumin * 0.85), 1.0);
}
)";

const char* kOutlineVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProjection;
out vec3 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kOutlineFragmentShader = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

glm::vec3 Scale(const glm::mat4& model) {
    return {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
            glm::length(glm::vec3(model[2]))};
}

float Largest(const MeshInstance& instance) {
    const glm::vec3 scale = Scale(instance.model);
    return std::max({scale.x, scale.y, scale.z});
}

}  // namespace

WorldRenderer::WorldRenderer()
    : body_("world", kBodyVertexShader, kBodyFragmentShader),
      outline_("outline", kOutlineVertexShader, kOutlineFragmentShader),
      bodyStream_({3, 3, 4}),
      outlineStream_({3, 3}) {
    for (std::size_t index = 0; index < kShapeCount; ++index)
        meshes_[index] = MeshGeometry::Of(static_cast<engine::PrimitiveShape>(index));
    meshes_[kShapeCount] = MeshGeometry::Of(engine::PrimitiveShape::Sphere, true);
    meshes_[kShapeCount + 1] = MeshGeometry::Of(engine::PrimitiveShape::Capsule, true);
}

std::size_t WorldRenderer::MeshFor(const MeshInstance& instance) {
    const auto index = static_cast<std::size_t>(instance.shape);
    const glm::vec3 scale = Scale(instance.model);
    // A capsule's facets run round its thin side, however long it is.
    const float size = instance.shape == engine::PrimitiveShape::Capsule
                           ? std::max(scale.x, scale.z)
                           : std::max({scale.x, scale.y, scale.z});
    if (size >= kCoarseBelow)
        return index;
    if (instance.shape == engine::PrimitiveShape::Sphere)
        return kShapeCount;
    if (instance.shape == engine::PrimitiveShape::Capsule)
        return kShapeCount + 1;
    return index;
}

void WorldRenderer::Add(const MeshInstance& instance, const glm::vec3& eye) {
    const MeshGeometry& mesh = meshes_[MeshFor(instance)];
    const glm::vec3 scale = Scale(instance.model);
    // Capsule ends stay round: the half-spheres squash to the thin side and move apart to the
    // full length.
    const float k = std::min(1.f, std::min(scale.x, scale.z) / std::max(scale.y, 1e-4f));
    const glm::vec3 inverseSquare = 1.f / glm::max(scale * scale, glm::vec3(1e-8f));
    const glm::mat3 linear(instance.model);
    const bool outlined = instance.outlineWidth > 0.f && scale.x > kNoOutlineBelow;
    const bool spans = Largest(instance) > kSpansViewAbove;
    const auto thinnest = static_cast<glm::length_t>(
        scale.x <= scale.y && scale.x <= scale.z ? 0 : (scale.y <= scale.z ? 1 : 2));
    const glm::vec4& c = instance.color;
    const glm::vec4& o = instance.outlineColor;
    const auto bodyBase = static_cast<std::uint32_t>(bodyVertices_.size() / 10);
    const auto outlineBase = static_cast<std::uint32_t>(outlineVertices_.size() / 6);
    hidden_.clear();
    for (const MeshVertex& vertex : mesh.Vertices()) {
        glm::vec3 p = vertex.position;
        glm::vec3 n = vertex.normal;
        if (vertex.cap != 0.f) {
            p.y = p.y * k + vertex.cap * (0.5f - 0.5f * k);
            n.y /= std::max(k, 1e-3f);
        }
        const glm::vec3 world(instance.model * glm::vec4(p, 1.f));
        const glm::vec3 normal = glm::normalize(linear * (n * inverseSquare));
        bodyVertices_.insert(bodyVertices_.end(), {world.x, world.y, world.z, normal.x, normal.y,
                                                   normal.z, c.r, c.g, c.b, instance.lumin});
        if (!outlined)
            continue;
        hidden_.push_back(glm::dot(normal, glm::normalize(world - eye)) > kHiddenBehind);
        const glm::vec3 grown = world + normal * instance.outlineWidth;
        outlineVertices_.insert(outlineVertices_.end(), {grown.x, grown.y, grown.z, o.r, o.g, o.b});
    }
    const std::vector<std::uint16_t>& indices = mesh.Indices();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        for (std::size_t corner = i; corner < i + 3; ++corner)
            bodyIndices_.push_back(bodyBase + indices[corner]);
        if (!outlined || (spans && std::abs(mesh.Vertices()[indices[i]].normal[thinnest]) > 0.9f))
            continue;
        for (std::size_t corner = i; corner < i + 3; ++corner)
            outlineIndices_.push_back(outlineBase + indices[corner]);
    }
}

void WorldRenderer::Draw(const SceneDrawList& list, const glm::mat4& viewProjection,
                         const glm::vec3& eye) {
    if (!body_.IsValid() || !outline_.IsValid())
        return;
    bodyVertices_.clear();
    outlineVertices_.clear();
    bodyIndices_.clear();
    outlineIndices_.clear();
    // Near parts first, so that depth testing turns away the hidden pixels of those behind them
    // before they are shaded; scenery that spans the view last, the larger the later (the sky
    // after the ground).
    order_.clear();
    for (const MeshInstance& instance : list.Meshes()) {
        const float largest = Largest(instance);
        const float key = largest > kSpansViewAbove
                              ? kFarthest + largest
                              : glm::distance(glm::vec3(instance.model[3]), eye);
        order_.emplace_back(key, &instance);
    }
    std::sort(order_.begin(), order_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, instance] : order_)
        Add(*instance, eye);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // The world is left-handed (+z forward); the view flips it, so outside faces reach the
    // screen clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    body_.Use();
    body_.Set("uViewProjection", viewProjection);
    body_.Set("uEye", eye);
    body_.Set("uLight", glm::normalize(glm::vec3(-0.45f, 0.8f, -0.4f)));
    bodyStream_.DrawIndexed(bodyVertices_, bodyIndices_);
    // The outline is the grown copy's inside: only its back faces show around the edges.
    glCullFace(GL_FRONT);
    outline_.Use();
    outline_.Set("uViewProjection", viewProjection);
    outlineStream_.DrawIndexed(outlineVertices_, outlineIndices_);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace platform
