#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

// Keeps its object facing the way the camera looks; only for the picture, so a world nobody draws
// leaves it unturned (and it turns at once when the world is drawn again).
class Billboard : public engine::Behaviour {
public:
    Billboard() { MarkPictureOnly(); }

    bool useMainCameraOnInit = true;
    engine::Ref<engine::SceneObject> cam;  // the camera's object; its transform is what counts

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    std::uint64_t turnedAtVersion = ~std::uint64_t{0};  // transform version after the last turn
    glm::quat turnedTo{1.f, 0.f, 0.f, 0.f};             // the facing it was turned to
};
