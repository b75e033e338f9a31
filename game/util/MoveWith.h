#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

// Follows a target's movement (not its turning) at the offset it had at creation.
class MoveWith : public engine::Behaviour {
public:
    // Sets the followed object (authored by the builder).
    void SetTarget(engine::SceneObject& newTarget) { target = newTarget; }

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    engine::Ref<engine::SceneObject> target;
    glm::vec3 offset{0.f};
};
