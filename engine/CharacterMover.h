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

// An upright capsule that moves its object without passing through solid colliders, other
// movers included. It is a collider itself, so others bump into it, rays hit it and its
// contacts are reported. Nothing pulls it down: a caller that wants gravity adds it to the motion,
// and only colliders make a ground.
class CharacterMover : public Collider {
public:
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        ShapeChanged();
    }
    float Radius() const { return radius_; }
    // Sets the radius; a negative radius is refused with a warning.
    void SetRadius(float radius);
    float Height() const { return height_; }
    // Sets the height, caps included; a negative height is refused with a warning.
    void SetHeight(float height);

    // Moves the object by a world offset, sliding along solid colliders in the way and pushed out
    // of any it overlaps; returns the sides that met something.
    CollisionFlags Move(const glm::vec3& motion);

    WorldShape Shape() const override;

private:
    // The cached shapes (stable for the move) of what the capsule can reach on it.
    std::vector<const WorldShape*> Obstacles(const WorldShape& start, float travel) const;
    bool ResolveOverlaps(const std::vector<const WorldShape*>& obstacles, const WorldShape& start,
                         glm::vec3& offset, glm::vec3& step, CollisionFlags& flags) const;

    glm::vec3 center_{0.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
};

}  // namespace engine
