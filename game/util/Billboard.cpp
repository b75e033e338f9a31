#include "game/util/Billboard.h"

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

void Billboard::OnFirstFrame() {
    if (!useMainCameraOnInit)
        return;
    if (engine::Camera* main = engine::Camera::Main(GetWorld()))
        cam = main->GetSceneObject();
}

void Billboard::OnLateFrame() {
    if (!cam)
        return;
    engine::Transform& own = GetTransform();
    own.LookAt(own.Position() + cam->GetTransform().Forward());
}
