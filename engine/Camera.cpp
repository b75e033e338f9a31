#include "engine/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace engine {

namespace {

// Points this close to the camera plane are pushed off it, so the division stays finite.
constexpr float kMinDepth = 1e-6f;

}  // namespace

// Every camera of the world, so Main need not search the hierarchy (every billboard asks for
// it when it appears).
struct Camera::Registry {
    explicit Registry(World&) {}
    std::vector<Ref<Camera>> cameras;
};

Camera* Camera::Main(World& world) {
    Camera* found = nullptr;
    bool several = false;
    for (const Ref<Camera>& camera : world.GetService<Registry>().cameras) {
        if (!camera || !camera->IsMain() || !camera->IsActiveAndEnabled() || camera->IsDestroying())
            continue;
        several = found != nullptr;
        if (several)
            break;
        found = camera.Get();
    }
    if (!several)
        return found;
    // More than one candidate: the first in stepping order wins.
    for (Camera* camera : world.FindObjectsOfType<Camera>())
        if (camera->IsMain() && camera->IsActiveAndEnabled())
            return camera;
    return nullptr;
}

void Camera::OnCreate() {
    GetWorld().GetService<Registry>().cameras.emplace_back(this);
}

void Camera::OnDestroy() {
    std::erase_if(GetWorld().GetService<Registry>().cameras,
                  [this](const Ref<Camera>& camera) { return !camera || camera.Get() == this; });
}

bool Camera::SetFieldOfView(float degrees) {
    if (!(degrees > 0 && degrees < 180)) {
        Log::WarningF("Camera {}: field of view {} refused", GetName(), degrees);
        return false;
    }
    fieldOfView_ = degrees;
    return true;
}

bool Camera::SetClipPlanes(float nearClip, float farClip) {
    if (!(nearClip > 0 && nearClip < farClip) || !std::isfinite(farClip)) {
        Log::WarningF("Camera {}: clip planes {} to {} refused", GetName(), nearClip, farClip);
        return false;
    }
    near_ = nearClip;
    far_ = farClip;
    return true;
}

float Camera::Aspect() const {
    return GetWorld().GetService<Screen>().AspectRatio();
}

Ray Camera::ScreenPointToRay(glm::vec2 pixels) const {
    const glm::vec2 ndc = pixels / ScreenSize() * 2.f - 1.f;
    const glm::vec3 local(ndc * HalfExtent(), 1.f);
    const Transform& transform = GetTransform();
    const glm::vec3 direction = glm::normalize(transform.Rotation() * local);
    // local.z is 1, so the near plane is near_ along the unnormalised direction.
    const glm::vec3 origin = transform.Position() + transform.Rotation() * (local * near_);
    return Ray{origin, direction};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& transform = GetTransform();
    const glm::vec3 local = glm::inverse(transform.Rotation()) * (world - transform.Position());
    float depth = local.z;
    if (std::abs(depth) < kMinDepth)
        depth = std::copysign(kMinDepth, depth);
    const glm::vec2 ndc = glm::vec2(local) / (depth * HalfExtent());
    return glm::vec3((ndc + 1.f) * 0.5f * ScreenSize(), local.z);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    // Our forward is +z; the renderer's eye space looks down -z, hence the flip.
    return glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveRH_NO(glm::radians(fieldOfView_), Aspect(), near_, far_);
}

glm::vec2 Camera::HalfExtent() const {
    const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

glm::vec2 Camera::ScreenSize() const {
    return glm::vec2(GetWorld().GetService<Screen>().Size());
}

}  // namespace engine
