#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Behaviour.h"

namespace engine {

// Draws a polyline through a list of points (the draw-board's trail through the touched
// champions), in world space or in the object's own space.
class LineRenderer : public Behaviour {
public:
    // Resizes the point list; new points start at the origin. Negative counts give none, and
    // the list is capped at 65536 points.
    void SetPositionCount(int count);
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // Moves one point; an index outside the list is ignored with a warning.
    void SetPosition(int index, const glm::vec3& position);
    // One point; the origin, with a warning, for an index outside the list.
    glm::vec3 GetPosition(int index) const;
    // Replaces every point (the count becomes the list's size).
    void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    const std::vector<glm::vec3>& Positions() const { return positions_; }

    // The line's width in world units.
    void SetWidth(float width);
    float Width() const { return width_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    const glm::vec4& Color() const { return color_; }
    // Whether the points are world positions (true) or in the object's own space.
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    bool UseWorldSpace() const { return useWorldSpace_; }
    // Whether the window draws it: active and enabled.
    bool IsVisible() const { return IsActiveAndEnabled(); }

private:
    bool InRange(int index) const;

    std::vector<glm::vec3> positions_;
    float width_ = 0.1f;
    glm::vec4 color_{1.f};
    bool useWorldSpace_ = true;
};

}  // namespace engine
