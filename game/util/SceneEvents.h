#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

#include "engine/Event.h"

namespace engine {
class SceneObject;
}

// Named one-argument events, so builders can wire listeners for events with an argument.
using EventBool = engine::Event<bool>;
using EventFloat = engine::Event<float>;
using EventSceneObject = engine::Event<engine::SceneObject&>;
using EventInt = engine::Event<std::int32_t>;
using EventLong = engine::Event<std::int64_t>;
using EventString = engine::Event<std::string>;
using EventVec2 = engine::Event<glm::vec2>;
