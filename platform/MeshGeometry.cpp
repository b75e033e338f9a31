#include "platform/MeshGeometry.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>

namespace platform {
namespace {

// How finely the round shapes are cut at each detail. Spheres and capsules are rings of corners
// from pole to pole at even steps of latitude, each ring with as many corners as its girth
// needs: corners lie about evenly apart all over, rather than crowding at the poles, so the
// outline stays as round from every side with fewer triangles. A capsule's middle ring is
// its equator, where the caps part.
struct Facets {
    std::vector<int> sphereRings;   // corners of each ring, pole to pole
    std::vector<int> capsuleRings;  // an odd count of rings
    int cylinderSegments;           // around the y axis
};

// By MeshGeometry::Detail.
const std::array<Facets, 4> kFacets{{
    {{1, 8, 12, 12, 8, 1}, {1, 6, 10, 12, 10, 6, 1}, 12},
    {{1, 6, 8, 6, 1}, {1, 6, 8, 6, 1}, 8},
    {{1, 6, 6, 1}, {1, 6, 1}, 6},
    {{1, 4, 1}, {1, 4, 1}, 6},
}};

}  // namespace

MeshGeometry MeshGeometry::Of(engine::PrimitiveShape shape, Detail detail) {
    const Facets& facets = kFacets[static_cast<std::size_t>(detail)];
    switch (shape) {
        case engine::PrimitiveShape::Sphere:
            return Sphere(false, facets.sphereRings);
        case engine::PrimitiveShape::Capsule:
            return Sphere(true, facets.capsuleRings);
        case engine::PrimitiveShape::Cylinder:
            return Cylinder(facets.cylinderSegments);
        case engine::PrimitiveShape::Quad:
            return Quad();
        case engine::PrimitiveShape::Box:
        case engine::PrimitiveShape::None:
            break;
    }
    return Box();
}

std::uint16_t MeshGeometry::Add(const MeshVertex& vertex) {
    vertices_.push_back(vertex);
    return static_cast<std::uint16_t>(vertices_.size() - 1);
}

void MeshGeometry::Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    indices_.insert(indices_.end(), {a, b, c});
}

MeshGeometry MeshGeometry::Box() {
    MeshGeometry mesh;
    // Each face: its normal and two edge directions whose cross product is the normal.
    struct Face {
        glm::vec3 normal, u, v;
    };
    const std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    }};
    for (const Face& face : faces) {
        const glm::vec3 centre = face.normal * 0.5f;
        std::array<std::uint16_t, 4> corner{};
        const std::array<glm::vec2, 4> signs{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (std::size_t i = 0; i < 4; ++i)
            corner[i] = mesh.Add(
                {centre + 0.5f * (signs[i].x * face.u + signs[i].y * face.v), face.normal, 0.f});
        mesh.Triangle(corner[0], corner[1], corner[2]);
        mesh.Triangle(corner[0], corner[2], corner[3]);
    }
    return mesh;
}

MeshGeometry MeshGeometry::Sphere(bool capsule, const std::vector<int>& rings) {
    MeshGeometry mesh;
    // A capsule is a sphere cut at the equator, each half marked with its cap; the shader moves
    // the halves apart to the capsule's length. The equator ring is doubled for the two halves,
    // joined by a band that has no height until then.
    const auto equator = static_cast<int>(rings.size() / 2);
    const int steps = static_cast<int>(rings.size()) - 1;
    std::vector<std::uint16_t> previous;
    std::vector<std::uint16_t> ring;
    for (int latitude = 0; latitude <= steps; ++latitude) {
        const float theta =
            glm::pi<float>() * static_cast<float>(latitude) / static_cast<float>(steps);
        const int copies = capsule && latitude == equator ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            const bool top = latitude < equator || (latitude == equator && copy == 0);
            const float cap = !capsule ? 0.f : top ? 1.f : -1.f;
            const int count = rings[static_cast<std::size_t>(latitude)];
            ring.clear();
            for (int corner = 0; corner < count; ++corner) {
                const float phi =
                    glm::two_pi<float>() * static_cast<float>(corner) / static_cast<float>(count);
                const glm::vec3 normal{std::sin(theta) * std::sin(phi), std::cos(theta),
                                       std::sin(theta) * std::cos(phi)};
                ring.push_back(mesh.Add({normal * 0.5f, normal, cap}));
            }
            if (!previous.empty())
                mesh.Band(previous, ring);
            std::swap(previous, ring);
        }
    }
    return mesh;
}

void MeshGeometry::Band(const std::vector<std::uint16_t>& upper,
                        const std::vector<std::uint16_t>& lower) {
    // Walks both rings round at once, always stepping on along the one whose next corner comes
    // first, so each triangle joins neighbours. A pole is a ring of one corner: a step along it
    // would make a triangle without area.
    const std::size_t a = upper.size();
    const std::size_t b = lower.size();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a || j < b) {
        const bool stepLower = j < b && (i == a || (j + 1) * a <= (i + 1) * b);
        if (stepLower) {
            if (b > 1)
                Triangle(upper[i % a], lower[j], lower[(j + 1) % b]);
            ++j;
        } else {
            if (a > 1)
                Triangle(upper[i], lower[j % b], upper[(i + 1) % a]);
            ++i;
        }
    }
}

MeshGeometry MeshGeometry::Cylinder(int segments) {
    MeshGeometry mesh;
    for (int segment = 0; segment <= segments; ++segment) {
        const float phi =
            glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
        const glm::vec3 normal{std::sin(phi), 0.f, std::cos(phi)};
        mesh.Add({normal * 0.5f + glm::vec3(0, 0.5f, 0), normal, 0.f});
        mesh.Add({normal * 0.5f - glm::vec3(0, 0.5f, 0), normal, 0.f});
    }
    for (int segment = 0; segment < segments; ++segment) {
        const auto top = static_cast<std::uint16_t>(segment * 2);
        const auto bottom = static_cast<std::uint16_t>(top + 1);
        mesh.Triangle(top, bottom, static_cast<std::uint16_t>(bottom + 2));
        mesh.Triangle(top, static_cast<std::uint16_t>(bottom + 2),
                      static_cast<std::uint16_t>(top + 2));
    }
    for (const float side : {1.f, -1.f}) {
        const glm::vec3 normal{0.f, side, 0.f};
        const std::uint16_t centre = mesh.Add({normal * 0.5f, normal, 0.f});
        const auto first = static_cast<std::uint16_t>(mesh.vertices_.size());
        for (int segment = 0; segment <= segments; ++segment) {
            const float phi =
                glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
            mesh.Add({{0.5f * std::sin(phi), 0.5f * side, 0.5f * std::cos(phi)}, normal, 0.f});
        }
        for (int segment = 0; segment < segments; ++segment) {
            const auto a = static_cast<std::uint16_t>(first + segment);
            const auto b = static_cast<std::uint16_t>(a + 1);
            if (side > 0)
                mesh.Triangle(centre, a, b);
            else
                mesh.Triangle(centre, b, a);
        }
    }
    return mesh;
}

MeshGeometry MeshGeometry::Quad() {
    MeshGeometry mesh;
    const glm::vec3 normal{0, 0, 1};
    const auto a = mesh.Add({{-0.5f, -0.5f, 0.f}, normal, 0.f});
    const auto b = mesh.Add({{0.5f, -0.5f, 0.f}, normal, 0.f});
    const auto c = mesh.Add({{0.5f, 0.5f, 0.f}, normal, 0.f});
    const auto d = mesh.Add({{-0.5f, 0.5f, 0.f}, normal, 0.f});
    mesh.Triangle(a, b, c);
    mesh.Triangle(a, c, d);
    return mesh;
}

}  // namespace platform
