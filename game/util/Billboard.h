#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

// Keeps its object facing the way the camera looks.
class Billboard : public engine::Behaviour {
public:
    bool useMainCameraOnInit = true;
    engine::Ref<engine::SceneObject> cam;  // the camera's object; its transform is what counts

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;
};
