#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/SceneObject.h"

namespace engine {

Transform* Transform::Parent() const {
    SceneObject* parent = owner_.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::MarkMoved() {
    Stamp();
    MarkStale();
}

void Transform::Stamp() {
    changedAt_ = changeCount_.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Transform::MarkStale() {
    if (kept_ == Kept::Nothing)
        return;  // everything below is stale already
    const bool wasFresh = kept_ == Kept::All;
    kept_ = Kept::Nothing;
    if (!wasFresh)
        return;  // only shifted so far: everything below is stale already, and told
    TellWatchers();
    MarkChildrenStale();
}

void Transform::MarkShifted() {
    Stamp();
    if (kept_ != Kept::All)
        return;  // everything below is stale already, and this one as much as before
    kept_ = Kept::TurnAndScale;
    TellWatchers();
    MarkChildrenStale();
}

void Transform::MarkChildrenStale() {
    // Children nobody read since the last change are stale already, with all below them: a
    // champion's parts, walking where no one draws them, are passed by from move to move.
    if (childrenStale_)
        return;
    for (SceneObject* child : owner_.Children())
        child->GetTransform().MarkStale();
    childrenStale_ = true;
}

void Transform::AddWatcher(TransformWatcher& watcher) {
    for (TransformWatcher* each = watchers_; each; each = each->nextWatcher_)
        if (each == &watcher)
            return;
    watcher.nextWatcher_ = watchers_;
    watchers_ = &watcher;
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
    for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_)
        if (*link == &watcher) {
            *link = watcher.nextWatcher_;
            watcher.nextWatcher_ = nullptr;
            return;
        }
}

std::uint64_t Transform::StaleVersion() const {
    std::uint64_t latest = changedAt_;
    for (const Transform* above = Parent(); above; above = above->Parent())
        latest = std::max(latest, above->changedAt_);
    return latest;
}

void Transform::RefreshNow() const {
    // Anything above that changed has marked the turn stale too, so a transform that only moved
    // keeps its world rotation and scale.
    if (const Transform* parent = Parent()) {
        parent->Refresh();
        parent->childrenStale_ = false;
        if (kept_ == Kept::Nothing) {
            worldRotation_ = parent->worldRotation_ * localRotation_;
            worldScale_ = parent->worldScale_ * localScale_;
        }
        worldPosition_ = parent->worldPosition_ +
                         parent->worldRotation_ * (parent->worldScale_ * localPosition_);
        worldChangedAt_ = std::max(parent->worldChangedAt_, changedAt_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
        worldChangedAt_ = changedAt_;
    }
    kept_ = Kept::All;
}

void Transform::SetPosition(const glm::vec3& position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* parent = Parent();
    const glm::quat local = parent ? glm::inverse(parent->Rotation()) * rotation : rotation;
    SetLocalRotation(local);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return glm::degrees(glm::eulerAngles(Rotation()));
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.f), localScale_);
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorld() * local : local;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

// Points go through position, rotation and scale one after the other instead of through matrices:
// the same result without shear, at a fraction of the cost on deep hierarchies.
glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return Position() + Rotation() * (LossyScale() * point);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    const glm::vec3 scale = LossyScale();
    glm::vec3 local = glm::inverse(Rotation()) * (point - Position());
    for (int axis = 0; axis < 3; ++axis)
        local[axis] = scale[axis] != 0.f ? local[axis] / scale[axis] : 0.f;
    return local;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - Position();
    if (glm::dot(direction, direction) < 1e-12f)
        return;
    SetRotation(LookRotation(direction, worldUp));
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    const float length = glm::length(direction);
    if (length < 1e-6f)
        return glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 forward = direction / length;
    // Looking straight along the up axis: any up at right angles will do.
    glm::vec3 usedUp = up;
    if (glm::length(glm::cross(usedUp, forward)) < 1e-6f)
        usedUp = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    return glm::quatLookAtLH(forward, usedUp);
}

}  // namespace engine
