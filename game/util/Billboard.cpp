#include "game/util/Billboard.h"

#include <cstdint>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

void Billboard::OnFirstFrame() {
    if (!useMainCameraOnInit)
        return;
    if (engine::Camera* main = engine::Camera::Main(GetWorld()))
        cam = main->GetSceneObject();
}

namespace {

// Looking the way the camera looks is the same turn for every billboard, so it is worked out
// once a frame per camera; per thread, as worlds may run side by side on several.
glm::quat FacingOf(const engine::SceneObject& camera, std::uint64_t frame) {
    thread_local std::uint64_t lastFrame = ~std::uint64_t{0};
    thread_local std::uint64_t lastCamera = 0;
    thread_local glm::quat facing{1.f, 0.f, 0.f, 0.f};
    if (frame != lastFrame || camera.InstanceId() != lastCamera) {
        facing = engine::LookRotation(camera.GetTransform().Forward());
        lastFrame = frame;
        lastCamera = camera.InstanceId();
    }
    return facing;
}

}  // namespace

void Billboard::OnLateFrame() {
    if (!cam)
        return;
    engine::Transform& own = GetTransform();
    const glm::quat facing = FacingOf(*cam, GetWorld().GetTime().FrameCount());
    // Unmoved since it was last turned to this facing: it still faces that way.
    if (own.Version() == turnedAtVersion && facing == turnedTo)
        return;
    own.SetRotation(facing);
    turnedAtVersion = own.Version();
    turnedTo = facing;
}
