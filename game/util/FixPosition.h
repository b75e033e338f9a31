#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"

// Holds its object at one world position, whatever moves it during the frame.
class FixPosition : public engine::Behaviour {
public:
    // Holds the object at a new position from now on, starting at once.
    void ChangeFixedPosition(const glm::vec3& newPosition);

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    glm::vec3 position{0.f};
};
