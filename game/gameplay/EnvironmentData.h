#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Template.h"
#include "game/gameplay/ShapeLook.h"

// One decoration of a scenery, placed in world space around the boards.
struct SceneryProp {
    std::string name;
    ShapeLook look;
};

// What a scenery template is built from: ground and sky colours and a few props.
struct SceneryLook {
    glm::vec4 groundColor{1.f};
    glm::vec4 skyColor{1.f};
    std::vector<SceneryProp> props;
};

// A scenery, used in turn every ten levels.
class EnvironmentData : public engine::Object {
public:
    std::string environmentName;  // shown in the new-environment pop-up
    // Put up once at the start of every level that uses the scenery.
    engine::Template<engine::SceneObject> envTemplate;
    std::string icon;  // sprite name for the progress bar and the pop-up
    SceneryLook scenery{};
};
