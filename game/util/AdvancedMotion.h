#pragma once

#include <glm/glm.hpp>

#include "engine/Tween.h"

namespace engine {
class Transform;
}

namespace Kelm {

// Tween-built motions: hops, arcs and a breathing pulse. Durations are in game seconds.
class AdvancedMotion {
public:
    // Hops to a destination over a peak `height` above the higher end; returns the z tween.
    static engine::Tween DoParabolaMotion(engine::Transform& trans, const glm::vec3& destination,
                                          float height, float duration);
    // Hops up by `height` and back down on the spot; returns the rising tween.
    static engine::Tween DoParabolaYMotion(engine::Transform& trans, float height, float duration);
    // Swings to a destination: across fast then slow, down slow then fast; returns the y tween.
    static engine::Tween DoArcMotion(engine::Transform& trans, const glm::vec3& destination,
                                     float duration);
    // Swells the local scale to a value and back; returns the first tween.
    static engine::Tween DoBreath(engine::Transform& trans, const glm::vec3& targetValue,
                                  float duration);
};

}  // namespace Kelm
