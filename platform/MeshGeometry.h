#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/Mesh.h"

namespace platform {

// One corner of a mesh: position, outward normal, and for capsules which end cap it belongs to
// (-1 bottom, 1 top, 0 elsewhere), so the shader keeps the caps round however it is stretched.
struct MeshVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    float cap = 0.f;
};

// The triangles of one of the engine's primitive shapes, counter-clockwise seen from outside,
// filling the unit box from -0.5 to 0.5 on every axis (sphere and capsule diameter 1, cylinder
// and capsule along y). Low-poly on purpose: it is the game's look and keeps software
// rendering fast.
class MeshGeometry {
public:
    // How finely spheres, capsules and cylinders are rounded: fewer facets for parts that show
    // smaller on screen.
    enum class Detail { Fine, Coarse, Rough, Tiny };

    // The geometry of a primitive; a quad lies in the xy plane facing +z. None gives a box.
    static MeshGeometry Of(engine::PrimitiveShape shape, Detail detail = Detail::Fine);

    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& Indices() const { return indices_; }

private:
    static MeshGeometry Box();
    // A sphere, or a capsule's two caps, from the corner counts of its rings, pole to pole.
    static MeshGeometry Sphere(bool capsule, const std::vector<int>& rings);
    static MeshGeometry Cylinder(int segments);
    static MeshGeometry Quad();
    // Adds a vertex and returns its index.
    std::uint16_t Add(const MeshVertex& vertex);
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
    // Joins two neighbouring rings of corners, the upper one nearer the top pole, with
    // triangles.
    void Band(const std::vector<std::uint16_t>& upper, const std::vector<std::uint16_t>& lower);

    std::vector<MeshVertex> vertices_;
    std::vector<std::uint16_t> indices_;
};

}  // namespace platform
