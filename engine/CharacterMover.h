#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Collider.h"

namespace engine {

// Which sides of a character mover met something during a move.
enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// True when flags holds any of the wanted flags.
inline bool HasAny(CollisionFlags flags, CollisionFlags wanted) {
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(wanted)) != 0;
}

// A capsule (upright unless its axis is changed) that moves its object without passing through
// solid colliders, other movers included. It is a collider itself, so others bump into it, rays hit
// it and its contacts are reported. Nothing pulls it down: a caller that wants gravity adds it to
// the motion, and only colliders make a ground.
class CharacterMover : public CapsuleCollider {
public:
    // Moves the object by a world offset, sliding along solid colliders in the way and pushed out
    // of any it overlaps; returns the sides that met something.
    CollisionFlags Move(const glm::vec3& motion);

private:
    // Gathers into obstacles_ the cached shapes (stable for the move) of what the capsule can
    // reach on it.
    void FindObstacles(const WorldShape& start, float travel);
    bool ResolveOverlaps(const WorldShape& start, glm::vec3& offset, glm::vec3& step,
                         CollisionFlags& flags) const;

    std::vector<const WorldShape*> obstacles_;  // of the move going on; kept to spare allocations
};

}  // namespace engine
