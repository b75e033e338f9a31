#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/Behaviour.h"

// Holds its object at one world rotation, whatever turns its parent.
class FixRotation : public engine::Behaviour {
protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};
