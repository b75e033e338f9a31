#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class Renderer;
}

// Switches the outline of a model's toon materials between its normal look and a highlight
// (while a champion is dragged or drawn through).
class ToonOutlineControl : public engine::Behaviour {
public:
    // True shows the highlight outline, false restores the normal one.
    void OverrideOutline(bool status);
    // Shows the highlight outline.
    void OverrideOutline() { OverrideOutline(true); }
    // Restores the normal outline.
    void StopOverrideOutline() { OverrideOutline(false); }

    std::vector<engine::Ref<engine::Renderer>> rends;  // the first one holds the normal look
    glm::vec4 outlineColorOverride{0.f};
    float outlineWidthOverride = 0.f;

protected:
    void OnCreate() override;

private:
    glm::vec4 baseOutlineColor{0.f};
    float baseOutlineWidth = 0.f;
};
