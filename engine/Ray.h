#pragma once

#include <glm/glm.hpp>

namespace engine {

// A half-line from an origin along a unit direction.
struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};

    // The point at a distance along the ray.
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
