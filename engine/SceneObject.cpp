/*
 * Keeps one node of the scene tree consistent: its active flag, its parent link and its place
 * among its siblings. A root has no parent and sits in its scene's root list instead, so code that
 * touches siblings first picks between the two lists. Switching, moving and attaching change the
 * node's own fields first and then tell the world, which therefore meets the new state.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace engine {

SceneObject::SceneObject(World& world, Scene& scene, std::string name)
    : world_(world), scene_(&scene), transform_(*this) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() = default;

bool SceneObject::IsActiveInHierarchy() const {
    for (const SceneObject* object = this; object; object = object->parent_)
        if (!object->activeSelf_)
            return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Under an inactive ancestor, flipping the own flag changes nothing in effect, so the world is
    // told only when the combined state differs.
    const bool wasActive = IsActiveInHierarchy();
    activeSelf_ = active;
    if (IsActiveInHierarchy() != wasActive)
        world_.ActivationChanged(*this, !wasActive);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_)
        return;
    // Finding this object above the new parent, or as the parent itself, would close a loop, and
    // walks up the parent links would never end.
    for (const SceneObject* above = parent; above; above = above->parent_) {
        if (above == this) {
            Log::Warning("Cannot move " + ToString() + " under its own descendant " +
                         parent->ToString() + ".");
            return;
        }
    }
    // Read before relinking, because the world pose depends on the old chain of parents.
    const glm::vec3 position = transform_.Position();
    const glm::quat rotation = transform_.Rotation();
    const glm::vec3 scale = transform_.LossyScale();
    const bool wasActive = IsActiveInHierarchy();

    auto& oldSiblings = parent_ ? parent_->children_ : scene_->roots_;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        if (parent->scene_ != scene_)
            world_.MoveToScene(*this, *parent->scene_);
    } else {
        scene_->roots_.push_back(this);
    }

    transform_.MarkMoved();
    if (keepWorldPose) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        // Divides out the parent's scale: world scale 6 under a parent scaled 2 gives local 3. An
        // axis where the parent is 0 keeps the world value, avoiding a division by zero.
        const glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.f);
        glm::vec3 local = scale;
        for (int axis = 0; axis < 3; ++axis)
            if (parentScale[axis] != 0.f)
                local[axis] = scale[axis] / parentScale[axis];
        transform_.SetLocalScale(local);
    }
    world_.SubtreeMoved(*this);
    // The own flag has not changed, but the new ancestors may switch the object on or off.
    if (IsActiveInHierarchy() != wasActive)
        world_.ActivationChanged(*this, !wasActive);
}

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->parent_)
        object = object->parent_;
    return *object;
}

// Takes one name per turn: "Body/Arm" finds Body, then looks for Arm below it. It never
// backtracks, so a second Body is not tried when the first lacks an Arm. An empty path gives
// nullptr.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->children_) {
            if (child->GetName() == name && !child->destroying_) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void SceneObject::MarkSurviveSceneLoads() {
    world_.MarkSurviveSceneLoads(*this);
}

void SceneObject::Destroy() {
    world_.Destroy(*this);
}

void SceneObject::Attach(std::unique_ptr<Behaviour> component) {
    Behaviour& attached = *component;
    attached.owner_ = this;
    attached.transform_ = &transform_;
    // A behaviour added to an object already being destroyed shares its state from the start.
    attached.destroying_ = destroying_;
    // Most objects carry a few behaviours: room for them at once, not one growth each.
    if (components_.capacity() == 0)
        components_.reserve(kFewComponents);
    // The reference taken above stays valid, since only ownership moves, not the behaviour.
    components_.push_back(std::move(component));
    ++componentsVersion_;
    world_.StructureChanged();
    if (IsActiveInHierarchy())
        world_.WakeComponent(attached);
}

}  // namespace engine
