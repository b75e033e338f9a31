#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Floor.h"
#include "platform/MeshGeometry.h"
#include "platform/ShaderProgram.h"
#include "platform/VertexStream.h"

namespace platform {

class SceneDrawList;
struct MeshInstance;

// Draws the primitives of a frame with the game's toon look: banded light, a soft rim, the hit
// flash brightening towards white, and an outline drawn as the back faces of a slightly grown
// copy, in the material's outline colour and width. The primitives are placed into world space
// here, into one vertex stream per pass, so a full battle is four draw calls (parts, scenery, their
// outlines), and one or two more while a part reaches below the floor: software rendering pays
// dearly for every separate draw or instance.
class WorldRenderer {
public:
    WorldRenderer();

    // Draws the list's meshes with the camera's matrices into a view just cleared; `eye` is the
    // camera position and `focalPixels` how many pixels of the view a unit spans one unit in
    // front of the camera. Returns the floor the view was cleared to where it shows it: what is
    // drawn over the world afterwards keeps above it (kKeepAboveFloor).
    std::optional<Floor> Draw(const SceneDrawList& list, const glm::mat4& viewProjection,
                              const glm::vec3& eye, float focalPixels);

private:
    static constexpr std::size_t kShapeCount = 6;   // engine::PrimitiveShape None to Quad
    static constexpr std::size_t kDetailCount = 4;  // MeshGeometry::Detail Fine to Tiny

    // How finely an instance of this world scale is drawn: the smaller it shows, the fewer its
    // facets.
    static std::size_t DetailFor(const MeshInstance& instance, const glm::vec3& scale,
                                 const glm::vec3& eye, float focalPixels);
    // Of this frame's instances, the floor seen from `eye` whose top face may be left to a clear:
    // all other scenery that spans the view stands behind it.
    std::optional<Floor> FloorSeen(const glm::vec3& eye) const;
    // Limits drawing to the rows of `scissor` from `band` up.
    static void ScissorAbove(int band, const glm::ivec4& scissor);
    // Appends an instance's triangles to this frame's streams, seen from `eye`; with `cutAt`,
    // a part reaching below that floor goes to the streams cut at it.
    void Add(const MeshInstance& instance, const glm::vec3& eye, float focalPixels,
             const Floor* cutAt);

    // Grows a vector without filling it: what Keep makes room for, it writes or cuts back.
    template <class T>
    struct Unfilled : std::allocator<T> {
        Unfilled() = default;
        template <class U>
        Unfilled(const Unfilled<U>&) {}
        template <class U>
        void construct(U* at) {
            ::new (static_cast<void*>(at)) U;
        }
    };
    // One draw of a frame: the triangles gathered for it and the stream that takes them.
    struct Pass {
        explicit Pass(std::initializer_list<int> attributes) : stream(attributes) {}
        VertexStream stream;
        std::vector<float, Unfilled<float>> vertices;
        std::vector<std::uint32_t, Unfilled<std::uint32_t>> indices;
    };
    // Appends to the pass the triangles of `indices` (three corners each) that
    // `kept(triangle, a, b, c)` keeps, and the corners they use, once each in the order they are
    // first used: `corner(i, out)` writes corner i's `stride` floats at `out`. The mesh has
    // `cornerCount` corners.
    template <class Kept, class Corner>
    void Keep(Pass& pass, std::size_t stride, const std::uint16_t* indices,
              std::size_t triangleCount, std::size_t cornerCount, Kept kept, Corner corner);

    // Floats per vertex: position, normal, colour and flash for parts and scenery; position and
    // colour for outlines.
    static constexpr std::size_t kSolidStride = 10;
    static constexpr std::size_t kOutlineStride = 6;

    ShaderProgram partProgram_;
    ShaderProgram cutPartProgram_;  // cut at the floor
    ShaderProgram sceneryProgram_;
    ShaderProgram outlineProgram_;
    ShaderProgram cutOutlineProgram_;
    Pass parts_;
    Pass cutParts_;  // parts reaching below the floor left to a clear
    Pass scenery_;
    Pass outlines_;
    Pass cutOutlines_;
    Pass sceneryOutlines_;
    // By shape and detail.
    std::array<std::array<MeshGeometry, kDetailCount>, kShapeCount> meshes_;
    // A mesh's corner positions and normals in columns of x, y and z, which end cap each corner
    // belongs to, and its triangles' first, second and third corners in columns, so that its
    // corners are placed and its triangles tested several at a time; by shape and detail. The
    // columns run to whole runs of kCornerRun corners and kTriangleRun triangles: the corners
    // past the mesh's are its first again, the triangles past it corner 0 thrice, facing
    // nowhere.
    struct Columns {
        Columns() = default;
        explicit Columns(const MeshGeometry& mesh);
        std::size_t cornerColumn = 0;
        std::vector<float> positions;
        std::vector<float> normals;
        std::vector<float> caps;
        std::size_t triangleColumn = 0;
        std::vector<std::uint16_t> triangles;
    };
    static constexpr std::size_t kCornerRun = 4;
    static constexpr std::size_t kTriangleRun = 8;
    std::array<std::array<Columns, kDetailCount>, kShapeCount> columns_;
    // For each triangle's three edges, the triangle across it (seams, poles and box edges repeat
    // corners with other normals: edges meet by place), by shape and detail.
    std::array<std::array<std::vector<std::uint16_t>, kDetailCount>, kShapeCount> neighbours_;
    // The instance being added's, sized for the largest mesh. By triangle: whether it faces
    // the eye, and whether its copy grown by the outline does.
    std::vector<std::int32_t> facing_;
    std::vector<std::int32_t> grownFacing_;
    // By corner, in columns of x, y and z of column_ floats each (the most of any mesh): where it
    // lies in world space, its normal, and where its outline grows it to.
    std::size_t column_ = 0;
    std::vector<float> corners_;
    std::vector<float> normals_;
    std::vector<float> grown_;
    // By corner: where it went in the pass being filled, or kNotSent.
    static constexpr std::uint32_t kNotSent = ~0u;
    std::vector<std::uint32_t> sent_;
    // This frame's instances by their place in the draw order.
    std::vector<std::pair<float, const MeshInstance*>> order_;
};

}  // namespace platform
