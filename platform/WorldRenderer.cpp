#include "platform/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "engine/Mesh.h"
#include "platform/SceneDrawList.h"

namespace platform {
namespace {

// Round parts at least this wide on screen (pixels) take the finest meshes, those at least
// kCoarseFrom wide the coarse ones, those at least kRoughFrom the rough ones, and dots like eyes
// and gems the tiny ones: the software renderer pays for each small triangle, and each of its
// outline's, more than for the pixels it covers, and a facet a few pixels long shows nothing.
constexpr float kFineFrom = 48.f;
constexpr float kCoarseFrom = 20.f;
constexpr float kRoughFrom = 8.f;
// Parts thinner than this get no outline: it would only blot them out.
constexpr float kNoOutlineBelow = 0.12f;
// Parts larger than this are scenery that spans the view, like the ground and the sky. They are
// outlined along their rims only: the outline of their broad faces lies hidden behind them,
// yet would cost as much as a layer over the whole view. And they are drawn after everything
// else.
constexpr float kSpansViewAbove = 10.f;
// Farther than anything in a scene, in world units: the draw order puts scenery that spans the
// view behind it.
constexpr float kFarthest = 1e6f;

constexpr const char* kVersion = "#version 330 core\n";
constexpr const char* kAboveFloor = "#version 330 core\n#define KEEP_ABOVE_FLOOR\n";

// A lit corner: its colour (a touch lighter facing up), its light, its rim at grazing angles and
// its hit flash.
constexpr const char* kLitCorner = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;  // rgb, hit-flash brightness
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uLight;
void LightCorner(out vec3 color, out float light, out float rim, out float lumin) {
    vec3 n = normalize(aNormal);
    light = dot(n, uLight);
    rim = 1.0 - max(dot(n, normalize(uEye - aPosition)), 0.0);
    color = aColor.rgb * (1.0 + 0.06 * n.y);
    lumin = aColor.a;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The toon look: three soft-edged bands (shade, half light, full light), a warm rim, and the hit
// flash brightening towards white.
constexpr const char* kToon = R"(
vec3 Toon(vec3 color, float light, float rim, float lumin) {
    float band = mix(0.58, 0.8, smoothstep(-0.12, -0.02, light));
    band = mix(band, 1.0, smoothstep(0.38, 0.46, light));
    vec3 lit = color * band + smoothstep(0.55, 0.85, rim) * vec3(0.18, 0.17, 0.16);
    return mix(lit, vec3(1.0), lumin * 0.85);
}
)";

// Parts shaded at every pixel, so that the bands follow their curves.
// With KEEP_ABOVE_FLOOR defined, the corners are cut at the floor.
const std::string kPartVertexShader = std::string(kLitCorner) + kKeepAboveFloor + R"(
out vec3 vColor;
out float vLight;
out float vRim;
out float vLumin;
void main() {
    LightCorner(vColor, vLight, vRim, vLumin);
    KeepAboveFloor(aPosition);
}
)";
const std::string kPartFragmentShader = std::string(kVersion) + kToon + R"(
in vec3 vColor;
in float vLight;
in float vRim;
in float vLumin;
out vec4 fragColor;
void main() {
    fragColor = vec4(Toon(vColor, vLight, vRim, vLumin), 1.0);
}
)";

// Scenery that spans the view is shaded at its corners: its broad faces are flat, so their
// light is the same at every pixel, and the software renderer is spared the toon work over most
// of the view. They take no rim: their far corners lie at grazing angles well outside the view,
// and their rim would bleed inwards.
const std::string kSceneryVertexShader = std::string(kVersion) + kLitCorner + kToon + R"(
out vec3 vColor;
void main() {
    vec3 color;
    float light, rim, lumin;
    LightCorner(color, light, rim, lumin);
    vColor = Toon(color, light, 0.0, lumin);
}
)";

const std::string kOutlineVertexShader = std::string(kKeepAboveFloor) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProjection;
out vec3 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    KeepAboveFloor(aPosition);
}
)";

// Scenery and outlines: the colour their corners were given.
const std::string kFlatFragmentShader = std::string(kVersion) + R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Where the light comes from.
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.45f, 0.8f, -0.4f));

float SmoothStep(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// The colour scenery's shader gives a flat face whose outward normal is `normal`: Toon() of a
// corner without rim, worked out here the same way.
glm::vec3 FlatFaceColor(const MeshInstance& instance, const glm::vec3& normal) {
    const float light = glm::dot(normal, kLight);
    const glm::vec3 color = glm::vec3(instance.color) * (1.f + 0.06f * normal.y);
    float band = glm::mix(0.58f, 0.8f, SmoothStep(-0.12f, -0.02f, light));
    band = glm::mix(band, 1.f, SmoothStep(0.38f, 0.46f, light));
    return glm::mix(color * band, glm::vec3(1.f), instance.lumin * 0.85f);
}

// The floor an instance is, seen from `eye`: a box lying level and square to the world's axes,
// thinnest upright, looked down on.
std::optional<Floor> FloorOf(const MeshInstance& instance, const glm::vec3& eye) {
    if (instance.shape != engine::PrimitiveShape::Box)
        return std::nullopt;
    const glm::mat3 linear(instance.model);
    const auto square = [](const glm::vec3& axis, int along) {
        const float length = glm::length(axis);
        return length > 0.f && axis[along] > 0.f && std::abs(axis[along]) >= length * (1.f - 1e-6f);
    };
    if (!square(linear[0], 0) || !square(linear[1], 1) || !square(linear[2], 2))
        return std::nullopt;
    const glm::vec3 half = 0.5f * glm::vec3(linear[0].x, linear[1].y, linear[2].z);
    if (half.y > half.x || half.y > half.z)
        return std::nullopt;
    const glm::vec3 centre(instance.model[3]);
    Floor floor;
    floor.top = centre.y + half.y;
    floor.rect = {centre.x - half.x, centre.z - half.z, centre.x + half.x, centre.z + half.z};
    floor.color = FlatFaceColor(instance, {0.f, 1.f, 0.f});
    if (!floor.SeenFromAbove(eye))
        return std::nullopt;
    return floor;
}

glm::vec3 Scale(const glm::mat4& model) {
    return {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
            glm::length(glm::vec3(model[2]))};
}

float Largest(const MeshInstance& instance) {
    const glm::vec3 scale = Scale(instance.model);
    return std::max({scale.x, scale.y, scale.z});
}

// The world box around an instance, outline and all: the unit box the shapes fill, placed.
std::pair<glm::vec3, glm::vec3> BoxOf(const MeshInstance& instance) {
    const glm::mat3 linear(instance.model);
    const glm::vec3 half =
        0.5f * (glm::abs(linear[0]) + glm::abs(linear[1]) + glm::abs(linear[2])) +
        instance.outlineWidth;
    const glm::vec3 centre(instance.model[3]);
    return {centre - half, centre + half};
}

// True when an instance, outline and all, lies under the opaque UI: nothing of it would show.
bool Hidden(const SceneDrawList& list, const MeshInstance& instance,
            const glm::mat4& viewProjection) {
    const auto [low, high] = BoxOf(instance);
    return list.Hidden(viewProjection, low, high);
}

// For each vertex, the first one at the same place.
std::vector<std::uint16_t> PlacesOf(const MeshGeometry& mesh) {
    const std::vector<MeshVertex>& vertices = mesh.Vertices();
    std::vector<std::uint16_t> places(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        std::size_t first = 0;
        while (glm::distance(vertices[first].position, vertices[i].position) > 1e-5f ||
               vertices[first].cap != vertices[i].cap)
            ++first;
        places[i] = static_cast<std::uint16_t>(first);
    }
    return places;
}

// For each triangle's edges in turn (its first corner to its second, second to third, third to
// first), the triangle on the other side; the triangle count for an edge of an open shape (a
// quad) with none.
std::vector<std::uint16_t> NeighboursOf(const MeshGeometry& mesh) {
    const std::vector<std::uint16_t> places = PlacesOf(mesh);
    const std::vector<std::uint16_t>& indices = mesh.Indices();
    const auto edge = [&](std::size_t i) {
        const std::size_t next = i - i % 3 + (i + 1) % 3;
        return std::pair{places[indices[i]], places[indices[next]]};
    };
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::uint16_t> triangleOf;
    for (std::size_t i = 0; i < indices.size(); ++i)
        triangleOf[edge(i)] = static_cast<std::uint16_t>(i / 3);
    std::vector<std::uint16_t> neighbours(indices.size(),
                                          static_cast<std::uint16_t>(indices.size() / 3));
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const auto [from, to] = edge(i);
        if (const auto across = triangleOf.find({to, from}); across != triangleOf.end())
            neighbours[i] = across->second;
    }
    return neighbours;
}

// A corner's point of `columns`, x, y and z columns of `column` floats each.
glm::vec3 PointOf(const float* columns, std::size_t column, std::size_t corner) {
    return {columns[corner], columns[column + corner], columns[2 * column + corner]};
}

// Sets a corner's point of `columns`, x, y and z columns of `column` floats each.
void SetPoint(float* columns, std::size_t column, std::size_t corner, const glm::vec3& point) {
    columns[corner] = point.x;
    columns[column + corner] = point.y;
    columns[2 * column + corner] = point.z;
}

// Whether each of `count` triangles, of corners `first`, `second` and `third` at `points`
// (columns of `column` floats), faces `eye`. Written for the compiler to test several triangles
// at a time.
void FacingOf(const float* __restrict points, std::size_t column,
              const std::uint16_t* __restrict first, const std::uint16_t* __restrict second,
              const std::uint16_t* __restrict third, std::size_t count, const glm::vec3& eye,
              std::int32_t* __restrict facing) {
    const glm::vec3 from = eye;
    for (std::size_t t = 0; t < count; ++t) {
        const glm::vec3 a = PointOf(points, column, first[t]);
        const glm::vec3 b = PointOf(points, column, second[t]);
        const glm::vec3 c = PointOf(points, column, third[t]);
        facing[t] = glm::dot(glm::cross(b - a, c - a), from - a) > 0.f;
    }
}

// Places the `count` corners of a mesh, given as `positions`, `normals` (columns of `count`
// floats) and `caps`, with the instance's `model`: its `corners`, `normals` and where its outline
// of `width` grows them to (columns of `column` floats). `inverseSquare` is one over the
// instance's scale squared, `k` how much its capsule ends squash. Written for the compiler to
// place several corners at a time.
void PlaceCorners(const float* __restrict positions, const float* __restrict meshNormals,
                  const float* __restrict caps, std::size_t count, const glm::mat4& model,
                  const glm::vec3& inverseSquare, float k, float width, std::size_t column,
                  float* __restrict corners, float* __restrict normals, float* __restrict grown) {
    const glm::mat4 placing = model;
    const glm::mat3 linear(model);
    const glm::vec3 shrink = inverseSquare;
    const float lift = 0.5f - 0.5f * k;
    const float squash = std::max(k, 1e-3f);
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec3 p = PointOf(positions, count, i);
        glm::vec3 n = PointOf(meshNormals, count, i);
        // A capsule's end caps: both sides of the choice are worked out, so that it is no
        // branch.
        const float lifted = p.y * k + caps[i] * lift;
        const float squashed = n.y / squash;
        p.y = caps[i] != 0.f ? lifted : p.y;
        n.y = caps[i] != 0.f ? squashed : n.y;
        const glm::vec3 corner(placing * glm::vec4(p, 1.f));
        const glm::vec3 normal = glm::normalize(linear * (n * shrink));
        const glm::vec3 out = corner + normal * width;
        SetPoint(corners, column, i, corner);
        SetPoint(normals, column, i, normal);
        SetPoint(grown, column, i, out);
    }
}

}  // namespace

WorldRenderer::WorldRenderer()
    : partProgram_("parts", (kVersion + kPartVertexShader).c_str(), kPartFragmentShader.c_str()),
      cutPartProgram_("parts above the floor", (kAboveFloor + kPartVertexShader).c_str(),
                      kPartFragmentShader.c_str()),
      sceneryProgram_("scenery", kSceneryVertexShader.c_str(), kFlatFragmentShader.c_str()),
      outlineProgram_("outline", (kVersion + kOutlineVertexShader).c_str(),
                      kFlatFragmentShader.c_str()),
      cutOutlineProgram_("outline above the floor", (kAboveFloor + kOutlineVertexShader).c_str(),
                         kFlatFragmentShader.c_str()),
      parts_({3, 3, 4}),
      cutParts_({3, 3, 4}),
      scenery_({3, 3, 4}),
      outlines_({3, 3}),
      cutOutlines_({3, 3}),
      sceneryOutlines_({3, 3}) {
    std::size_t corners = 0, triangles = 0;
    for (std::size_t shape = 0; shape < kShapeCount; ++shape)
        for (std::size_t detail = 0; detail < kDetailCount; ++detail) {
            meshes_[shape][detail] = MeshGeometry::Of(static_cast<engine::PrimitiveShape>(shape),
                                                      static_cast<MeshGeometry::Detail>(detail));
            neighbours_[shape][detail] = NeighboursOf(meshes_[shape][detail]);
            columns_[shape][detail] = Columns(meshes_[shape][detail]);
            corners = std::max(corners, columns_[shape][detail].cornerColumn);
            triangles = std::max(triangles, columns_[shape][detail].triangleColumn);
        }
    facing_.resize(triangles + 1);
    grownFacing_.resize(triangles);
    column_ = corners;
    for (auto* byCorner : {&corners_, &normals_, &grown_})
        byCorner->resize(3 * corners);
    sent_.resize(corners);
}

WorldRenderer::Columns::Columns(const MeshGeometry& mesh) {
    const std::vector<MeshVertex>& vertices = mesh.Vertices();
    cornerColumn = (vertices.size() + kCornerRun - 1) / kCornerRun * kCornerRun;
    positions.resize(3 * cornerColumn);
    normals.resize(3 * cornerColumn);
    for (std::size_t i = 0; i < cornerColumn; ++i) {
        const MeshVertex& vertex = vertices[i < vertices.size() ? i : 0];
        SetPoint(positions.data(), cornerColumn, i, vertex.position);
        SetPoint(normals.data(), cornerColumn, i, vertex.normal);
        caps.push_back(vertex.cap);
    }
    const std::vector<std::uint16_t>& indices = mesh.Indices();
    const std::size_t triangleCount = indices.size() / 3;
    triangleColumn = (triangleCount + kTriangleRun - 1) / kTriangleRun * kTriangleRun;
    triangles.assign(3 * triangleColumn, 0);
    for (std::size_t t = 0; t < triangleCount; ++t)
        for (std::size_t corner = 0; corner < 3; ++corner)
            triangles[corner * triangleColumn + t] = indices[3 * t + corner];
}

std::size_t WorldRenderer::DetailFor(const MeshInstance& instance, const glm::vec3& scale,
                                     const glm::vec3& eye, float focalPixels) {
    // A capsule's facets run round its thin side, however long it is.
    const float size = instance.shape == engine::PrimitiveShape::Capsule
                           ? std::max(scale.x, scale.z)
                           : std::max({scale.x, scale.y, scale.z});
    const float distance = std::max(glm::distance(glm::vec3(instance.model[3]), eye), 1e-3f);
    const float pixels = size * focalPixels / distance;
    const MeshGeometry::Detail detail = pixels >= kFineFrom     ? MeshGeometry::Detail::Fine
                                        : pixels >= kCoarseFrom ? MeshGeometry::Detail::Coarse
                                        : pixels >= kRoughFrom  ? MeshGeometry::Detail::Rough
                                                                : MeshGeometry::Detail::Tiny;
    return static_cast<std::size_t>(detail);
}

void WorldRenderer::Add(const MeshInstance& instance, const glm::vec3& eye, float focalPixels,
                        const Floor* cutAt) {
    const glm::vec3 scale = Scale(instance.model);
    const auto shape = static_cast<std::size_t>(instance.shape);
    const std::size_t detail = DetailFor(instance, scale, eye, focalPixels);
    const MeshGeometry& mesh = meshes_[shape][detail];
    const std::uint16_t* const neighbours = neighbours_[shape][detail].data();
    // Capsule ends stay round: the half-spheres squash to the thin side and move apart to the
    // full length.
    const float k = std::min(1.f, std::min(scale.x, scale.z) / std::max(scale.y, 1e-4f));
    const glm::vec3 inverseSquare = 1.f / glm::max(scale * scale, glm::vec3(1e-8f));
    const bool outlined = instance.outlineWidth > 0.f && scale.x > kNoOutlineBelow;
    const bool spans = std::max({scale.x, scale.y, scale.z}) > kSpansViewAbove;
    const auto thinnest = static_cast<glm::length_t>(
        scale.x <= scale.y && scale.x <= scale.z ? 0 : (scale.y <= scale.z ? 1 : 2));
    const MeshVertex* const vertices = mesh.Vertices().data();
    const std::size_t cornerCount = mesh.Vertices().size();
    const Columns& columns = columns_[shape][detail];
    PlaceCorners(columns.positions.data(), columns.normals.data(), columns.caps.data(),
                 columns.cornerColumn, instance.model, inverseSquare, k,
                 outlined ? instance.outlineWidth : 0.f, column_, corners_.data(), normals_.data(),
                 grown_.data());
    const std::size_t column = column_;
    const float* const corners = corners_.data();
    const float* const normals = normals_.data();
    const float* const grown = grown_.data();
    const std::uint16_t* const indices = mesh.Indices().data();
    const std::size_t triangleCount = mesh.Indices().size() / 3;
    // Triangles the view culls are left out here already: the software renderer would set up
    // each of them only to turn it away. Only the corners of the triangles kept are sent, each
    // once: the stream is that much shorter to fill, upload and shade.
    const std::uint16_t* const first = columns.triangles.data();
    const std::size_t triangleColumn = columns.triangleColumn;
    const auto facingOf = [&](const float* points, std::int32_t* facing) {
        FacingOf(points, column, first, first + triangleColumn, first + 2 * triangleColumn,
                 triangleColumn, eye, facing);
    };
    std::int32_t* const facing = facing_.data();
    facingOf(corners, facing);
    // One more, never facing: the other side of an open shape's edge.
    facing[triangleCount] = 0;
    const glm::vec4& f = instance.color;
    // Parts reaching below a floor left to a clear are cut at it, as it would hide what lies
    // beneath.
    bool cut = false;
    if (!spans && cutAt) {
        const float* const heights = corners + column;
        const float* const grownHeights = grown + column;
        float lowest = std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < cornerCount; ++i) {
            lowest = std::min(lowest, heights[i]);
            if (outlined)
                lowest = std::min(lowest, grownHeights[i]);
        }
        if (lowest < cutAt->top) {
            auto [low, high] = BoxOf(instance);
            low.y = lowest;
            cut = cutAt->Beneath(low, high);
        }
    }
    Pass& solid = spans ? scenery_ : (cut ? cutParts_ : parts_);
    const auto solidCorner = [&](std::uint32_t i, float* out) {
        const glm::vec3 at = PointOf(corners, column, i);
        const glm::vec3 normal = PointOf(normals, column, i);
        const float corner[kSolidStride] = {at.x,     at.y, at.z, normal.x, normal.y,
                                            normal.z, f.r,  f.g,  f.b,      instance.lumin};
        std::copy(corner, corner + kSolidStride, out);
    };
    Keep(
        solid, kSolidStride, indices, triangleCount, cornerCount,
        [&](std::size_t triangle, std::uint32_t, std::uint32_t, std::uint32_t) {
            return facing[triangle] != 0;
        },
        solidCorner);
    if (!outlined)
        return;
    // The outline shows only where the grown copy's back reaches out past the shape's rim, and
    // the back triangles along the rim, those with an edge on it, draw all of that band. Any
    // other back triangle lies behind the shape or adds no more than a sliver that its
    // neighbours along the rim draw already: it would cost the software renderer a triangle
    // only to be turned away by depth.
    std::int32_t* const grownFacing = grownFacing_.data();
    facingOf(grown, grownFacing);
    const glm::vec4& o = instance.outlineColor;
    const auto outlineCorner = [&](std::uint32_t i, float* out) {
        const glm::vec3 at = PointOf(grown, column, i);
        const float corner[kOutlineStride] = {at.x, at.y, at.z, o.r, o.g, o.b};
        std::copy(corner, corner + kOutlineStride, out);
    };
    Keep(
        spans ? sceneryOutlines_ : (cut ? cutOutlines_ : outlines_), kOutlineStride, indices,
        triangleCount, cornerCount,
        [&](std::size_t triangle, std::uint32_t a, std::uint32_t, std::uint32_t) {
            const std::uint16_t* const across = neighbours + 3 * triangle;
            // Those with an edge on the rim: a neighbour faces the eye.
            if (!(facing[across[0]] | facing[across[1]] | facing[across[2]]))
                return false;
            if (spans && std::abs(vertices[a].normal[thinnest]) > 0.9f)
                return false;
            return !grownFacing[triangle];
        },
        outlineCorner);
}

template <class Kept, class Corner>
void WorldRenderer::Keep(Pass& pass, std::size_t stride, const std::uint16_t* indices,
                         std::size_t triangleCount, std::size_t cornerCount, Kept kept,
                         Corner corner) {
    // Room for every corner and triangle of the mesh, written in place and cut back to what was
    // kept: appending them one by one costs more than placing them.
    const std::size_t firstFloat = pass.vertices.size();
    const std::size_t firstIndex = pass.indices.size();
    pass.vertices.resize(firstFloat + cornerCount * stride);
    pass.indices.resize(firstIndex + triangleCount * 3);
    float* const vertices = pass.vertices.data() + firstFloat;
    std::uint32_t* const firstKept = pass.indices.data() + firstIndex;
    std::uint32_t* index = firstKept;
    const auto base = static_cast<std::uint32_t>(firstFloat / stride);
    std::uint32_t next = 0;
    std::uint32_t* const sent = sent_.data();
    std::fill_n(sent, cornerCount, kNotSent);
    const auto send = [&](std::uint32_t i) {
        if (sent[i] == kNotSent) {
            corner(i, vertices + next * stride);
            sent[i] = base + next++;
        }
        return sent[i];
    };
    for (std::size_t triangle = 0; triangle < triangleCount; ++triangle, indices += 3) {
        const std::uint32_t a = indices[0], b = indices[1], c = indices[2];
        if (!kept(triangle, a, b, c))
            continue;
        index[0] = send(a);
        index[1] = send(b);
        index[2] = send(c);
        index += 3;
    }
    pass.vertices.resize(firstFloat + next * stride);
    pass.indices.resize(firstIndex + static_cast<std::size_t>(index - firstKept));
}

std::optional<Floor> WorldRenderer::Draw(const SceneDrawList& list, const glm::mat4& viewProjection,
                                         const glm::vec3& eye, float focalPixels) {
    if (!partProgram_.IsValid() || !cutPartProgram_.IsValid() || !sceneryProgram_.IsValid() ||
        !outlineProgram_.IsValid() || !cutOutlineProgram_.IsValid())
        return std::nullopt;
    for (Pass* pass :
         {&parts_, &cutParts_, &scenery_, &outlines_, &cutOutlines_, &sceneryOutlines_}) {
        pass->vertices.clear();
        pass->indices.clear();
    }
    // Near parts first, so that depth testing turns away the hidden pixels of those behind them
    // before they are shaded; scenery that spans the view last, the larger the later (the sky
    // after the ground).
    order_.clear();
    for (const MeshInstance& instance : list.Meshes()) {
        if (Hidden(list, instance, viewProjection))
            continue;
        const float largest = Largest(instance);
        const float key = largest > kSpansViewAbove
                              ? kFarthest + largest
                              : glm::distance(glm::vec3(instance.model[3]), eye);
        order_.emplace_back(key, &instance);
    }
    std::sort(order_.begin(), order_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    // A floor that fills the lower rows of the view all across is left to a clear there.
    const std::optional<Floor> floor = FloorSeen(eye);
    std::optional<int> band;
    glm::ivec4 viewport(0), scissor(0);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (floor) {
        glGetIntegerv(GL_VIEWPORT, &viewport[0]);
        glGetIntegerv(GL_SCISSOR_BOX, &scissor[0]);
        if (!scissored)
            scissor = viewport;
        band = floor->BandTop(viewProjection, viewport);
    }
    for (const auto& [key, instance] : order_)
        Add(*instance, eye, focalPixels, band ? &*floor : nullptr);
    const auto restoreScissor = [&] {
        glScissor(scissor.x, scissor.y, scissor.z, scissor.w);
        if (!scissored)
            glDisable(GL_SCISSOR_TEST);
    };
    if (band) {
        // The view to the floor's colour, then above the band back to what it was: clearing
        // costs the software renderer next to nothing, shading the floor's pixels a good part of
        // the frame.
        glm::vec4 before(0.f);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, &before[0]);
        glClearColor(floor->color.r, floor->color.g, floor->color.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        ScissorAbove(*band, scissor);
        glClearColor(before.r, before.g, before.b, before.a);
        glClear(GL_COLOR_BUFFER_BIT);
        restoreScissor();
    }

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // The world is left-handed (+z forward); the view flips it, so outside faces reach the
    // screen clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // What reaches below the floor is drawn cut at it, where the band leaves it undrawn.
    const auto draw = [&](const ShaderProgram& program, Pass& pass, bool solid, bool cut) {
        if (pass.indices.empty())
            return;
        program.Use();
        program.Set("uViewProjection", viewProjection);
        if (solid) {
            program.Set("uEye", eye);
            program.Set("uLight", kLight);
        }
        if (cut) {
            SetFloor(program, *floor);
            glEnable(GL_CLIP_DISTANCE0);
        }
        pass.stream.DrawIndexed(pass.vertices, pass.indices);
        glDisable(GL_CLIP_DISTANCE0);
    };
    draw(partProgram_, parts_, true, false);
    draw(cutPartProgram_, cutParts_, true, true);
    // Within the band, the floor hides all scenery and its outlines, its own among them: other
    // scenery stands behind it.
    if (band)
        ScissorAbove(*band, scissor);
    draw(sceneryProgram_, scenery_, true, false);
    // The outline is the grown copy's inside: only its back faces show around the edges.
    glCullFace(GL_FRONT);
    draw(outlineProgram_, sceneryOutlines_, false, false);
    if (band)
        restoreScissor();
    draw(outlineProgram_, outlines_, false, false);
    draw(cutOutlineProgram_, cutOutlines_, false, true);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    return band ? floor : std::nullopt;
}

std::optional<Floor> WorldRenderer::FloorSeen(const glm::vec3& eye) const {
    std::optional<Floor> floor;
    const MeshInstance* floorInstance = nullptr;
    for (const auto& [key, instance] : order_)
        if (key >= kFarthest && (floor = FloorOf(*instance, eye))) {
            floorInstance = instance;
            break;
        }
    if (!floor)
        return std::nullopt;
    for (const auto& [key, instance] : order_) {
        if (key < kFarthest || instance == floorInstance)
            continue;
        const auto [low, high] = BoxOf(*instance);
        if (!floor->Behind(low, high, eye))
            return std::nullopt;
    }
    return floor;
}

void WorldRenderer::ScissorAbove(int band, const glm::ivec4& scissor) {
    const int top = scissor.y + scissor.w;
    const int from = std::clamp(band, scissor.y, top);
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor.x, from, scissor.z, top - from);
}

}  // namespace platform
