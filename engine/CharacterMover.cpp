#include "engine/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {

// Pushed-out movers end this far from what they hit, so rounding cannot leave them inside.
constexpr float kSkin = 1e-5f;
constexpr int kPushRounds = 4;
// Long moves are cut into steps of at most half the radius, so thin colliders are not skipped.
constexpr float kShortestStep = 0.01f;
constexpr int kMostSteps = 256;

CollisionFlags SideOf(const glm::vec3& normal) {
    if (normal.y > 0.7f)
        return CollisionFlags::Below;
    if (normal.y < -0.7f)
        return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

// True when the start shape moved by offset reaches into the obstacle deeper than the skin,
// with how it lies to it; moved is the start shape, its place updated as far as was needed.
bool Reaches(WorldShape& moved, const WorldShape& start, const glm::vec3& offset,
             const WorldShape& obstacle, Separation& separation) {
    moved.center = start.center + offset;
    if (!MayTouch(moved, obstacle, 0.f))
        return false;
    moved.a = start.a + offset;
    moved.b = start.b + offset;
    separation = Separate(moved, obstacle, /*withPoint=*/false);
    return separation.distance < -kSkin;
}

bool IsWithin(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* each = &object; each; each = each->Parent())
        if (each == &ancestor)
            return true;
    return false;
}

}  // namespace

CollisionFlags CharacterMover::Move(const glm::vec3& motion) {
    if (!IsLive()) {
        Log::Warning(ToString() + " cannot move: it is disabled, inactive or being destroyed.");
        return CollisionFlags::None;
    }
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Warning(ToString() + " cannot move by an offset that is not a number.");
        return CollisionFlags::None;
    }
    const WorldShape start = CachedShape();
    const float travel = glm::length(motion);
    FindObstacles(start, travel);
    const float stepLength = std::max(start.radius * 0.5f, kShortestStep);
    const float wanted = std::ceil(travel / stepLength);
    const int steps = wanted >= kMostSteps ? kMostSteps : std::max(1, static_cast<int>(wanted));
    glm::vec3 step = motion / static_cast<float>(steps);

    // The move is worked out on the shape alone; the transform is set once at the end.
    CollisionFlags flags = CollisionFlags::None;
    glm::vec3 offset(0.f);
    for (int i = 0; i < steps; ++i) {
        glm::vec3 next = offset + step;
        // Wedged between colliders that push it back and forth: stay where it was last free.
        if (!ResolveOverlaps(start, next, step, flags))
            break;
        offset = next;
    }
    Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + offset);
    return flags;
}

void CharacterMover::FindObstacles(const WorldShape& start, float travel) {
    const Physics& physics = GetWorld().GetService<Physics>();
    obstacles_.clear();
    const float margin = travel + kSkin;
    physics.ForEachSolidNear(Layer(), start.center, start.reach + margin, [&](Collider& other) {
        // Only what the capsule can reach on this move matters; colliders on the mover's own
        // object and below it travel with it.
        const WorldShape& shape = other.CachedShape();
        if (MayTouch(start, shape, margin) && other.IsLive() &&
            !IsWithin(other.GetSceneObject(), GetSceneObject()))
            obstacles_.push_back(&shape);
    });
}

bool CharacterMover::ResolveOverlaps(const WorldShape& start, glm::vec3& offset, glm::vec3& step,
                                     CollisionFlags& flags) const {
    WorldShape moved = start;
    Separation separation;
    for (int round = 0; round < kPushRounds; ++round) {
        bool pushed = false;
        for (const WorldShape* obstacle : obstacles_) {
            if (!Reaches(moved, start, offset, *obstacle, separation))
                continue;
            offset += separation.normal * (kSkin - separation.distance);
            flags = flags | SideOf(separation.normal);
            // The rest of the move slides along what was hit instead of running into it again.
            const float into = glm::dot(step, separation.normal);
            if (into < 0.f)
                step -= separation.normal * into;
            pushed = true;
        }
        if (!pushed)
            return true;
    }
    return std::none_of(obstacles_.begin(), obstacles_.end(), [&](const WorldShape* obstacle) {
        return Reaches(moved, start, offset, *obstacle, separation);
    });
}

}  // namespace engine
