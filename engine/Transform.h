#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <atomic>
#include <cstdint>

namespace engine {

class SceneObject;

// Hears when the world pose of a transform it watches goes out of date: the transform or one
// above it moved, turned, scaled or changed parent. It is told once, when the world values last
// worked out stop holding, and again only after they were worked out anew.
class TransformWatcher {
public:
    virtual void PoseChanged() = 0;

protected:
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;  // the next one watching the same transform
};

// Position, rotation and scale of a scene object, relative to its parent. World values are
// worked out through the parent chain when first asked for and kept until this transform or
// one above it changes. Scale is applied per axis and does not shear.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    // The scene object this transform belongs to.
    SceneObject& GetSceneObject() const { return owner_; }
    // The parent's transform, or nullptr at the root.
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition_ = position;
        MarkShifted();
    }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation) {
        localRotation_ = glm::normalize(rotation);
        MarkMoved();
    }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale) {
        localScale_ = scale;
        MarkMoved();
    }

    // World position.
    glm::vec3 Position() const {
        Refresh();
        return worldPosition_;
    }
    void SetPosition(const glm::vec3& position);
    // World rotation.
    glm::quat Rotation() const {
        Refresh();
        return worldRotation_;
    }
    void SetRotation(const glm::quat& rotation);
    // Sets world position and rotation together.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // The product of the scales down the chain (exact when parents are not rotated).
    glm::vec3 LossyScale() const {
        Refresh();
        return worldScale_;
    }
    // Rotation as Euler angles in degrees (pitch, yaw, roll about x, y, z).
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    // Local to world matrix.
    glm::mat4 LocalToWorld() const;
    // World to local matrix.
    glm::mat4 WorldToLocal() const;
    // A local point in world space.
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    // A world point in local space.
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    // A local direction in world space (rotation only).
    glm::vec3 TransformDirection(const glm::vec3& direction) const;

    // The world directions of local +z, +x and +y.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Moves by a world offset.
    void Translate(const glm::vec3& offset) { SetPosition(Position() + offset); }
    // Turns so that forward points at a world point (nothing for a point at the position).
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Forgets the world values of this transform and everything below it; the hierarchy calls
    // it when the object moves to another parent.
    void MarkMoved();
    // A number that is new whenever the world pose may have changed, by a change of this
    // transform or of any above it, so what is worked out from the pose can be kept until it
    // is: the latest change stamp along the parent chain (changes are stamped from one rising
    // count, so a change anywhere above gives a number never reported before).
    std::uint64_t Version() const {
        // Kept world values mean nothing above has changed since they were worked out.
        return kept_ != Kept::All ? StaleVersion() : worldChangedAt_;
    }
    // Starts telling the watcher about changes of the world pose (once, however often added).
    void AddWatcher(TransformWatcher& watcher);
    // Stops telling it.
    void RemoveWatcher(TransformWatcher& watcher);

private:
    // Version of a stale transform: the latest stamp up the parent chain.
    std::uint64_t StaleVersion() const;
    // Brings the kept world values up to date.
    void Refresh() const {
        if (kept_ != Kept::All)
            RefreshNow();
    }
    void RefreshNow() const;
    // Marks the kept world values of this transform and everything below it out of date.
    void MarkStale();
    // Marks the children's kept values out of date, and everything below them.
    void MarkChildrenStale();
    // A change of the local position only: stamps it and marks the world position of this
    // transform out of date (its world turn and scale still hold) and everything below it.
    void MarkShifted();
    // Takes a new change stamp.
    void Stamp();
    // The kept world values stopped holding.
    void TellWatchers() {
        for (TransformWatcher* watcher = watchers_; watcher; watcher = watcher->nextWatcher_)
            watcher->PoseChanged();
    }

    SceneObject& owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    // How much of the kept world values still holds.
    enum class Kept : std::uint8_t { All, TurnAndScale, Nothing };
    // World values as last worked out; stale unless `kept_` is All. While a transform is stale,
    // everything below it keeps nothing.
    mutable glm::vec3 worldPosition_{0.f};
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 worldScale_{1.f};
    mutable Kept kept_ = Kept::Nothing;
    // Every child keeps nothing (so nothing below them keeps anything): a change need not tell
    // them again. A child that works its values out clears it.
    mutable bool childrenStale_ = false;
    // When this transform last changed (its local pose or its parent), from changeCount_, and
    // the latest such stamp along the parent chain as of the kept world values.
    std::uint64_t changedAt_ = 0;
    mutable std::uint64_t worldChangedAt_ = 0;
    TransformWatcher* watchers_ = nullptr;  // the first of a chain
    // Shared by the worlds of every thread (fights may run side by side), so atomic.
    inline static std::atomic<std::uint64_t> changeCount_ = 0;
};

// The rotation whose forward (+z) points along the direction, with the given up; identity for
// a zero direction.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = {0, 1, 0});

}  // namespace engine
