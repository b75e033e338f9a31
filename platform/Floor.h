#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace platform {

class ShaderProgram;

// The top face of a level floor that the camera looks down on, like a scene's ground: flat,
// lit the same all over, so its pixels need no shading. The view is cleared to its colour where
// it shows the floor wherever one looks, and the floor is drawn only above that band; what lies
// below its top within its rectangle, hidden by it until now, is cut away as it is drawn.
struct Floor {
    float top = 0;
    glm::vec4 rect{0.f};   // the top face's corners x0, z0, x1, z1 (x0 < x1, z0 < z1)
    glm::vec3 color{0.f};  // its shaded colour

    // True when `eye` looks down on the top face.
    bool SeenFromAbove(const glm::vec3& eye) const { return eye.y > top; }
    // True when the world box between `low` and `high` stands beyond one of the top face's
    // edges, on the other side of it from `eye`: nothing of it comes between the eye and the
    // floor.
    bool Behind(const glm::vec3& low, const glm::vec3& high, const glm::vec3& eye) const;
    // True when some of the world box between `low` and `high` lies below the top face, within
    // its rectangle.
    bool Beneath(const glm::vec3& low, const glm::vec3& high) const;
    // True when all of the world box between `low` and `high` lies below the top face, within
    // its rectangle.
    bool Buries(const glm::vec3& low, const glm::vec3& high) const;
    // The window row (exclusive) up to which every row of `viewport` (x, y, width, height in
    // window pixels, y up) shows the floor all across, seen through `viewProjection`; empty
    // when its lowest row does not.
    std::optional<int> BandTop(const glm::mat4& viewProjection, const glm::ivec4& viewport) const;
};

// GLSL for a vertex shader: with KEEP_ABOVE_FLOOR defined, KeepAboveFloor(p) cuts away what lies
// below the floor's top within its rectangle (GL_CLIP_DISTANCE0 on); without, it does nothing.
// The software renderer pays for clipping on every corner a shader writes a clip distance for, so
// only what reaches below the floor is drawn with it.
extern const char* const kKeepAboveFloor;
// Sets that code's uniforms on `program`.
void SetFloor(const ShaderProgram& program, const Floor& floor);

}  // namespace platform
