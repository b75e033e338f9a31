#pragma once

#include <glm/glm.hpp>

// The primitive a placeholder body part or scenery prop is drawn with.
enum class ShapeKind { Box, Sphere, Capsule, Cylinder };

// One coloured primitive, placed relative to what it hangs from. Champions and sceneries are
// drawn from these until real models replace them.
struct ShapeLook {
    ShapeKind shape = ShapeKind::Box;
    glm::vec3 size{1.f};    // full extent on each axis, world units
    glm::vec3 offset{0.f};  // position of its centre in the parent's space
    glm::vec4 color{1.f};   // RGBA, 0 to 1
};
