#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Ray.h"

namespace engine {

class World;

// A perspective view from its scene object: the object's position, looking along its forward
// (+z) with its up (+y), x to the right. The aspect ratio follows the Screen service. Picking
// (ScreenPointToRay, WorldToScreenPoint) and the renderer's matrices describe the same view.
class Camera : public Behaviour {
public:
    // The first active, enabled camera marked main, in stepping order; nullptr when none.
    static Camera* Main(World& world);

    // Whether Main may pick this camera.
    bool IsMain() const { return isMain_; }
    void SetMain(bool isMain) { isMain_ = isMain; }

    // Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    // Sets it; values outside (0, 180) are refused (false, warning logged).
    bool SetFieldOfView(float degrees);
    // Distances of the near and far clip planes along forward.
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    // Sets both; refused unless 0 < near < far (false, warning logged).
    bool SetClipPlanes(float nearClip, float farClip);
    // Width over height of the screen.
    float Aspect() const;

    // The ray through a screen pixel (origin bottom-left), starting on the near plane, with a
    // unit direction.
    Ray ScreenPointToRay(glm::vec2 pixels) const;
    // A world point in screen pixels (x, y) and its distance in front of the camera along
    // forward (z). z is negative behind the camera, where x and y come out mirrored.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // World to eye space for the renderer: x right, y up, looking down -z.
    glm::mat4 ViewMatrix() const;
    // Eye space to clip space for the renderer (depth -1 at near to 1 at far).
    glm::mat4 ProjectionMatrix() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Registry;
    // Half the view's height and width at distance 1 in front of the camera.
    glm::vec2 HalfExtent() const;
    glm::vec2 ScreenSize() const;

    bool isMain_ = false;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
};

}  // namespace engine
