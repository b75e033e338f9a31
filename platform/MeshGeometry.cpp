#include "platform/MeshGeometry.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>

namespace platform {
namespace {

// How finely the round shapes are cut at each detail.
struct Facets {
    int segments;          // spheres and capsules, around the y axis
    int sphereRings;       // pole to pole
    int capsuleRings;      // pole to pole over both caps; even, so the caps meet at the equator
    int cylinderSegments;  // around the y axis
};

// By MeshGeometry::Detail.
constexpr std::array<Facets, 3> kFacets{{
    {10, 6, 6, 12},
    {7, 4, 4, 8},
    {6, 3, 2, 6},
}};

}  // namespace

MeshGeometry MeshGeometry::Of(engine::PrimitiveShape shape, Detail detail) {
    const Facets& facets = kFacets[static_cast<std::size_t>(detail)];
    switch (shape) {
        case engine::PrimitiveShape::Sphere:
            return Sphere(false, facets.segments, facets.sphereRings);
        case engine::PrimitiveShape::Capsule:
            return Sphere(true, facets.segments, facets.capsuleRings);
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

MeshGeometry MeshGeometry::Sphere(bool capsule, int segments, int latitudes) {
    MeshGeometry mesh;
    // A capsule is a sphere cut at the equator, each half marked with its cap; the shader moves
    // the halves apart to the capsule's length. The equator ring is doubled for the two halves.
    const int rings = capsule ? latitudes + 1 : latitudes;
    for (int ring = 0; ring <= rings; ++ring) {
        int latitude = ring;
        float cap = 0.f;
        if (capsule) {
            latitude = ring <= latitudes / 2 ? ring : ring - 1;
            cap = ring <= latitudes / 2 ? 1.f : -1.f;
        }
        const float theta =
            glm::pi<float>() * static_cast<float>(latitude) / static_cast<float>(latitudes);
        for (int segment = 0; segment <= segments; ++segment) {
            const float phi =
                glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
            const glm::vec3 normal{std::sin(theta) * std::sin(phi), std::cos(theta),
                                   std::sin(theta) * std::cos(phi)};
            mesh.Add({normal * 0.5f, normal, cap});
        }
    }
    const int stride = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const auto a = static_cast<std::uint16_t>(ring * stride + segment);
            const auto b = static_cast<std::uint16_t>(a + stride);
            // At the poles a quad narrows to one triangle; its other half would have no area.
            if (ring != rings - 1)
                mesh.Triangle(a, b, static_cast<std::uint16_t>(b + 1));
            if (ring != 0)
                mesh.Triangle(a, static_cast<std::uint16_t>(b + 1),
                              static_cast<std::uint16_t>(a + 1));
        }
    }
    return mesh;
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
