#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Behaviour.h"
#include "engine/Ray.h"
#include "engine/Transform.h"

namespace engine {

class Collider;
class Physics;
class RigidBody;

// Where a ray met a collider.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

// A collider's shape placed in the world. Spheres and capsules are a segment grown by a radius
// (a sphere's segment has equal ends); boxes are oriented boxes.
struct WorldShape {
    enum class Kind { Rounded, Box };
    Kind kind = Kind::Rounded;
    glm::vec3 a{0.f};  // segment start, or the box center
    glm::vec3 b{0.f};  // segment end
    float radius = 0.f;
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // box orientation
    glm::vec3 halfExtents{0.f};              // box half size along its own axes
    // A ball around the whole shape, for quick rejection; set by Bound().
    glm::vec3 center{0.f};
    float reach = 0.f;
};

// Works out the shape's bounding ball; every shape maker calls it last.
WorldShape& Bound(WorldShape& shape);

// How two shapes lie to each other. A negative distance is the depth of their overlap.
struct Separation {
    glm::vec3 normal{0.f, 1.f, 0.f};  // the way out for the first shape, away from the second
    float distance = 0.f;
    glm::vec3 point{0.f};  // where they touch (or come closest)
};

// The signed separation of two world shapes. Without the point, two rounded shapes leave it at
// zero (the rest is the same to the bit): a mover pushed out needs only the way and the depth.
Separation Separate(const WorldShape& first, const WorldShape& second, bool withPoint = true);
// False when a ball (center, reach) is surely farther than the margin from the shape.
inline bool MayTouch(const glm::vec3& center, float reach, const WorldShape& second, float margin) {
    const float sum = reach + second.reach + margin;
    const glm::vec3 between = center - second.center;
    return glm::dot(between, between) <= sum * sum;
}
// False when the shapes are surely farther apart than the margin (a cheap test by bounding balls).
inline bool MayTouch(const WorldShape& first, const WorldShape& second, float margin) {
    return MayTouch(first.center, first.reach, second, margin);
}
// The ray with a unit direction; empty, with a warning, for a ray without a usable direction.
std::optional<Ray> UnitRay(const Ray& ray);

// A shape on a scene object, placed by the object's world transform (position, rotation and
// lossy scale). Only colliders that are enabled, on an active object and not being destroyed
// take part in queries and contacts. A collider destroyed on its own (its object staying) takes
// part until the end of the frame, when the destruction is carried out.
class Collider : public Behaviour, private TransformWatcher {
public:
    ~Collider() override;

    // The physics layer, 0 to 31.
    int Layer() const { return layer_; }
    // Moves the collider to a layer; out-of-range layers are refused with a warning.
    void SetLayer(int layer);
    // Triggers report overlaps but never block movement.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    // The nearest rigid body on this object or an ancestor, or nullptr.
    RigidBody* AttachedRigidBody() const;
    // True while the collider takes part in queries and contacts.
    bool IsLive() const { return IsActiveAndEnabled() && !IsDestroying(); }
    // The shape placed in the world now.
    virtual WorldShape Shape() const = 0;
    // The same, kept until the transform or the shape's settings change.
    const WorldShape& CachedShape() const {
        if (const std::uint64_t version = GetTransform().Version(); cachedVersion_ != version)
            Reshape(version);
        return cachedShape_;
    }
    // Casts a ray against this collider only (never hit while it does not take part); a ray
    // starting inside it does not hit it.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;
    // How this collider lies to another one (normal pointing away from the other).
    Separation SeparationFrom(const Collider& other) const;
    // True when its object carries a contact listener, which hears this collider's contacts.
    bool IsHeard() const;

protected:
    // Writes the shape placed in the world now over the cached one; a shape that can tell that
    // nothing it rests on changed leaves it as it was.
    virtual void ShapeInto(WorldShape& cached) const { cached = Shape(); }
    // Subclasses call it when a setting of the shape changes.
    void ShapeChanged() {
        cachedVersion_ = kNoShape;
        PoseChanged();
    }
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics;
    static constexpr std::uint64_t kNoShape = ~std::uint64_t{0};
    // The shape may stand elsewhere now: physics places it again before its next query.
    void PoseChanged() override;
    // Physics hears of its moves from now on (and places it anew before it listens).
    void Watch(Physics& physics);
    void Unwatch();
    // Works the cached shape out again, for the transform at this version.
    void Reshape(std::uint64_t version) const;
    mutable WorldShape cachedShape_;
    mutable std::uint64_t cachedVersion_ = kNoShape;  // the transform version it was made at
    mutable bool heard_ = false;
    mutable std::uint64_t heardVersion_ = kNoShape;  // the object's components version of heard_
    int layer_ = 0;
    bool trigger_ = false;
    Physics* physics_ = nullptr;  // while taking part
    std::size_t gridIndex_ = 0;   // its number in the physics grid
    bool gridMoved_ = true;       // already told, or unheard: its moves need no telling
};

// A box around a local center.
class BoxCollider : public Collider {
public:
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        ShapeChanged();
    }
    const glm::vec3& Size() const { return size_; }
    // Sets the size; negative sizes are refused with a warning.
    void SetSize(const glm::vec3& size);

    WorldShape Shape() const override;

private:
    glm::vec3 center_{0.f};
    glm::vec3 size_{1.f};
};

// A ball around a local center; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        ShapeChanged();
    }
    float Radius() const { return radius_; }
    // Sets the radius; a negative radius is refused with a warning.
    void SetRadius(float radius);

    WorldShape Shape() const override;

private:
    glm::vec3 center_{0.f};
    float radius_ = 0.5f;
};

// The local axis a capsule stands along.
enum class CapsuleAxis { X, Y, Z };

// A capsule around a local center; the height is end to end, caps included.
class CapsuleCollider : public Collider {
public:
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        SettingChanged();
    }
    float Radius() const { return radius_; }
    // Sets the radius; a negative radius is refused with a warning.
    void SetRadius(float radius);
    float Height() const { return height_; }
    // Sets the height; a negative height is refused with a warning.
    void SetHeight(float height);
    CapsuleAxis Axis() const { return axis_; }
    void SetAxis(CapsuleAxis axis) {
        axis_ = axis;
        SettingChanged();
    }

    WorldShape Shape() const override;

protected:
    // A capsule that only turned about its axis keeps the cached shape, which still holds.
    void ShapeInto(WorldShape& cached) const override;

private:
    // What the shape takes from the object's world turn and scale alone. A capsule that only
    // moved reuses it: the same numbers in, the same numbers out.
    struct Frame {
        glm::quat rotation{0.f, 0.f, 0.f, 0.f};  // the turn and scale it was worked out for
        glm::vec3 scale{0.f};
        float radius = 0.f;
        glm::vec3 offset{0.f};    // from the object's position to the capsule's middle
        glm::vec3 halfAxis{0.f};  // from the middle to the end of the segment
        bool valid = false;
        bool everyTurnAboutY = false;  // the same for every turn about the y axis
    };
    Frame MakeFrame(const glm::quat& rotation, const glm::vec3& scale) const;
    // Brings the frame up to date with the transform; false when it had to be made anew.
    bool KeepFrame(const Transform& transform) const;
    // Lays the shape out by the frame around the object's position.
    void Lay(WorldShape& shape, const glm::vec3& position) const;
    void SettingChanged() {
        frame_.valid = false;
        ShapeChanged();
    }

    glm::vec3 center_{0.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
    CapsuleAxis axis_ = CapsuleAxis::Y;
    mutable Frame frame_;
    // Where the cached shape was laid out by the frame as it stands; cachedByFrame_ is false
    // once the frame has been made anew since.
    mutable glm::vec3 cachedAt_{0.f};
    mutable bool cachedByFrame_ = false;
};

}  // namespace engine
