#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

#include "engine/Event.h"

namespace engine {
class Collider;
class SceneObject;
struct Collision;
}  // namespace engine

// Named one-argument events, so builders can wire listeners for events with an argument.
using EventBool = engine::Event<bool>;
using EventCollider = engine::Event<engine::Collider&>;
using EventCollision = engine::Event<const engine::Collision&>;
using EventFloat = engine::Event<float>;
using EventSceneObject = engine::Event<engine::SceneObject&>;
using EventInt = engine::Event<std::int32_t>;
using EventLong = engine::Event<std::int64_t>;
using EventString = engine::Event<std::string>;
using EventVec2 = engine::Event<glm::vec2>;
